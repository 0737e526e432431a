#pragma once
// The cells of a sheet as a reader's parser finds them, kept to be put in
// the table in order on one thread: each block of a sheet is parsed on a
// core of its own, and what depends on the rows before (a row's number in
// an .ods, shared strings in an .xlsx) is settled when the events are taken.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "BookBlocks.h"
#include "BookRefusal.h"
#include "BookTable.h"

struct SheetEvent {
  enum Type : std::uint8_t { SheetBegin, SheetEnd, RowBegin, RowEnd, Cell };
  Type What = Cell;
  BookCellKind Kind = BookCellKind::Empty;
  // RowBegin: the row's number from 1 as written (.xlsx), 0 when none;
  // RowBegin, RowEnd and Cell in an .ods: the rows or cells it stands for.
  // Cell in an .xlsx: the column from 0 as written, -1 when none.
  std::int64_t Count = 0;
  std::int64_t Shared = -1;  // .xlsx: the shared string the cell shows
  double Number = 0;
  std::uint32_t TextAt = 0, TextSize = 0;  // the text (or sheet name) in Texts
};

class SheetEvents : public BlockRecorder {
 public:
  // A block's texts are short; this many bytes of them in one is a book
  // built to fill memory (an .ods writes a run of spaces as a count).
  static constexpr std::size_t kMostTexts = std::size_t{64} << 20;

  void Push(SheetEvent event, std::string_view text = {}) {
    if (!text.empty()) {
      if (texts_.size() + text.size() > kMostTexts)
        throw BookRefusal("в книге слишком длинные тексты: столько не поместится в памяти");
      event.TextAt = static_cast<std::uint32_t>(texts_.size());
      event.TextSize = static_cast<std::uint32_t>(text.size());
      texts_.append(text);
    }
    events_.push_back(event);
  }
  const std::vector<SheetEvent>& Events() const { return events_; }
  std::string_view Text(const SheetEvent& event) const {
    return std::string_view(texts_).substr(event.TextAt, event.TextSize);
  }
  void Clear() {
    events_.clear();
    texts_.clear();
  }

 private:
  std::vector<SheetEvent> events_;
  std::string texts_;
};
