#pragma once
// A large part of a workbook parsed on every core: as it is inflated, it is
// cut into blocks before a tag that starts a row, and each block is parsed
// by a parser of its own that starts among the elements open at the first
// cut. A block must end where it began, with the same elements open and
// outside any markup; one that does not (a cut in a comment, a deeper
// table) and all after it are parsed again in order by one parser, so the
// events, and what is made of them, are those of one parser going through
// the part whatever the number of cores. An error in the part is reported
// as one parser from its start reports it.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "BookXml.h"

class BookArchive;

// Gathers the events of a block, on the thread that parses it, for `take`.
class BlockRecorder : public BookXmlHandler {};

// Blocks of about this many bytes keep every core busy and each block's
// parse within a few milliseconds.
inline constexpr std::size_t kBookBlockBytes = std::size_t{1} << 20;

struct BlockCut {
  std::string_view Tag;  // "<row": cut before it, when a name ends after it
  int Depth;             // the elements open where rows start
  std::size_t Bytes = kBookBlockBytes;
};

struct BlockReading {
  // A recorder for a block; `inside` when the parser starts at a cut.
  std::function<std::unique_ptr<BlockRecorder>(bool inside)> Make;
  // Called in the part's order on the calling thread, to take and clear
  // the recorder's events; false: enough read.
  std::function<bool(BlockRecorder&)> Take;
  // The inflated bytes so far, on the calling thread, at least every few
  // milliseconds; it may throw (Cancelled) to stop.
  std::function<void(std::size_t inflated)> Progress;
};

void ReadInBlocks(const BookArchive& archive, const std::string& part, const BlockCut& cut,
                  const BlockReading& reading);
