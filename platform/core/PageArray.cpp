#include "PageArray.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace page_memory {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// From this size on an array gets mappings of its own.
constexpr std::size_t kMapped = kHugePage;

std::size_t RoundUp(std::size_t bytes, std::size_t unit) {
  return (bytes + unit - 1) / unit * unit;
}

// A fresh mapping of `bytes` (a multiple of the huge page) that starts on a
// huge-page boundary, so that all of it can be backed by huge pages.
void* MapAligned(std::size_t bytes) {
  const std::size_t span = bytes + kHugePage;
  void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = RoundUp(start, kHugePage);
  if (aligned > start) ::munmap(raw, aligned - start);
  const std::uintptr_t end = start + span;
  if (end > aligned + bytes)
    ::munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
  void* memory = reinterpret_cast<void*>(aligned);
  // Only a request: where huge pages are off, the mapping works as it is.
  ::madvise(memory, bytes, MADV_HUGEPAGE);
  return memory;
}

}  // namespace

std::size_t RoundCapacity(std::size_t bytes) {
  return bytes < kMapped ? bytes : RoundUp(bytes, kHugePage);
}

void* Grow(void* old, std::size_t old_capacity, std::size_t used, std::size_t new_capacity) {
  if (new_capacity < kMapped) {
    void* memory = std::realloc(old, new_capacity);
    if (!memory) throw std::bad_alloc();
    return memory;
  }
  if (old_capacity >= kMapped) {
    // In place when the addresses behind are free; no bytes move.
    void* grown = ::mremap(old, old_capacity, new_capacity, 0);
    if (grown != MAP_FAILED) {
      ::madvise(grown, new_capacity, MADV_HUGEPAGE);
      return grown;
    }
  }
  void* memory = MapAligned(new_capacity);
  if (old_capacity >= kMapped) {
    // The old pages are moved into the start of the new mapping, page tables
    // and all, without copying.
    void* moved = ::mremap(old, old_capacity, old_capacity, MREMAP_MAYMOVE | MREMAP_FIXED, memory);
    if (moved != MAP_FAILED) return memory;
    std::memcpy(memory, old, used);
    ::munmap(old, old_capacity);
    return memory;
  }
  if (used) std::memcpy(memory, old, used);
  std::free(old);
  return memory;
}

void Free(void* memory, std::size_t capacity) noexcept {
  if (capacity >= kMapped) {
    ::munmap(memory, capacity);
  } else {
    std::free(memory);
  }
}

}  // namespace page_memory
