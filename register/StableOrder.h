#pragma once
// The stable order of many words by their upper 32 bits, in linear time,
// telling a progress how far it has come as it goes.
#include <cstdint>

#include "PageArray.h"

class Progress;

// Sorts `words` ascending by their upper 32 bits (unsigned), words with
// equal upper halves keeping their order. Reports to `progress` every few
// tens of thousands of words, as `done` + the words handled so far of
// `total`, and throws Cancelled when told to stop; `words` may then be in
// any order. Throws std::bad_alloc when the working room cannot be had.
void SortByUpperHalf(PageArray<std::uint64_t>& words, Progress* progress, std::int64_t done,
                     std::int64_t total);

// The work SortByUpperHalf reports for n words at most, for totals.
inline std::int64_t SortByUpperHalfSteps(std::int64_t n) { return 5 * n; }
