#pragma once
// Where a StringGrid keeps the texts of its cells, and the helpers that cut a
// row's text into cells.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace grid {

// The texts of the rows that were written, in chunks of rows so that a grid
// of billions of rows costs only what its written rows need. The texts of a
// chunk's rows lie in one buffer, so a row costs its text and 8 bytes, not a
// heap block of its own. A row's cells are one text, separated by NUL,
// trailing empty cells left out.
class RowStore {
 public:
  static constexpr int kChunkBits = 12;
  static constexpr int kChunkSize = 1 << kChunkBits;

  std::string_view Find(int row) const {
    const size_t c = static_cast<size_t>(row) >> kChunkBits;
    if (row < 0 || c >= chunks_.size() || !chunks_[c]) return {};
    const Chunk& chunk = *chunks_[c];
    const int i = row & (kChunkSize - 1);
    return std::string_view(chunk.text).substr(chunk.offset[i], chunk.length[i]);
  }

  // Throws std::bad_alloc, changing nothing, when memory runs out. `text`
  // must not point into the store.
  void Set(int row, std::string_view text) {
    const size_t c = static_cast<size_t>(row) >> kChunkBits;
    if (text.empty() && (c >= chunks_.size() || !chunks_[c])) return;
    if (text.size() > kMaxText) throw std::bad_alloc();
    if (c >= chunks_.size()) chunks_.resize(c + 1);
    if (!chunks_[c]) chunks_[c] = std::make_unique<Chunk>();
    Chunk& chunk = *chunks_[c];
    const int i = row & (kChunkSize - 1);
    uint32_t old = chunk.length[i];
    if (text.size() <= old) {
      // Fits where the old text was.
      std::copy(text.begin(), text.end(), chunk.text.begin() + chunk.offset[i]);
    } else {
      if (chunk.text.size() + text.size() > kMaxText) {
        chunk.Compact(i);
        old = 0;
      }
      if (chunk.text.size() + text.size() > kMaxText) throw std::bad_alloc();
      const size_t at = chunk.text.size();
      chunk.text.append(text);
      chunk.offset[i] = static_cast<uint32_t>(at);
    }
    chunk.length[i] = static_cast<uint32_t>(text.size());
    chunk.garbage += old;
    chunk.garbage -= std::min<size_t>(old, text.size());
    if (chunk.garbage > 65536 && chunk.garbage > chunk.text.size() / 2) chunk.Compact(-1);
  }

  // Drops every row from `count` on.
  void Truncate(int count) {
    const size_t c = static_cast<size_t>(count) >> kChunkBits;
    if (c >= chunks_.size()) return;
    if (Chunk* chunk = chunks_[c].get()) {
      for (int i = count & (kChunkSize - 1); i < kChunkSize; ++i) {
        chunk->garbage += chunk->length[i];
        chunk->length[i] = 0;
      }
      if (chunk->garbage > chunk->text.size() / 2) chunk->Compact(-1);
    }
    chunks_.resize(c + 1);
  }

  // Empties rows first .. end - 1.
  void Clear(int first, int end) {
    for (int row = first; row < end;) {
      const size_t c = static_cast<size_t>(row) >> kChunkBits;
      if (c >= chunks_.size()) return;
      const int chunkStart = static_cast<int>(c << kChunkBits);
      const int chunkEnd = chunkStart + kChunkSize;
      if (chunks_[c] && row == chunkStart && end >= chunkEnd) {
        chunks_[c].reset();
      } else if (Chunk* chunk = chunks_[c].get()) {
        for (int i = row - chunkStart; i < std::min(end, chunkEnd) - chunkStart; ++i) {
          chunk->garbage += chunk->length[i];
          chunk->length[i] = 0;
        }
      }
      row = chunkEnd;
    }
  }

  // Calls f(row, text) for each row with a text.
  template <class F>
  void ForEach(F f) const {
    for (size_t c = 0; c < chunks_.size(); ++c) {
      if (!chunks_[c]) continue;
      for (int i = 0; i < kChunkSize; ++i) {
        if (chunks_[c]->length[i] > 0)
          f(static_cast<int>((c << kChunkBits) + i), Find(static_cast<int>((c << kChunkBits) + i)));
      }
    }
  }

 private:
  static constexpr size_t kMaxText = UINT32_MAX;

  struct Chunk {
    std::string text;
    uint32_t offset[kChunkSize] = {};
    uint32_t length[kChunkSize] = {};
    size_t garbage = 0;

    // Packs the live texts together, leaving out row `skip`, about to be
    // rewritten. Keeps the chunk as it was if memory runs out.
    void Compact(int skip) {
      size_t live = 0;
      for (int i = 0; i < kChunkSize; ++i) live += i == skip ? 0 : length[i];
      std::string packed;
      packed.reserve(live);
      for (int i = 0; i < kChunkSize; ++i) {
        if (i == skip) continue;
        const uint32_t at = static_cast<uint32_t>(packed.size());
        packed.append(text, offset[i], length[i]);
        offset[i] = at;
      }
      if (skip >= 0) length[skip] = 0;
      text = std::move(packed);
      garbage = 0;
    }
  };

  std::vector<std::unique_ptr<Chunk>> chunks_;
};

// Rows that a grid shows without keeping their texts: the grid asks for a
// row's text whenever it reads the row, and cuts it into cells by the
// row-text rule then.
class RowSource {
 public:
  virtual ~RowSource() = default;
  // Appends the text of the source's row `index` (from 0) to `out`.
  virtual void AppendRowText(std::string& out, int index) const = 0;
};

// The row-text rule: `text` cut into lines at CR, LF or CR LF, ending at its
// first NUL; an empty line gives " "; at most `cols` lines. Leaves the cells,
// NUL-separated, in `cells`.
void SplitRowText(std::string_view text, int cols, std::string& cells);

// A row's text holds its cells separated by NUL.
std::string_view CellOf(std::string_view row, int col);
std::vector<std::string_view> SplitCells(std::string_view row);
// Joins cells with NUL, leaving out trailing empty cells.
std::string JoinCells(const std::vector<std::string_view>& cells);
std::string_view UpToNul(std::string_view text);

}  // namespace grid
