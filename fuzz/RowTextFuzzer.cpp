// The grid's row-text rule on arbitrary text, in the real grid widget under
// the offscreen platform: never more cells than columns, never a crash, and
// the cells exactly as the rule cuts the text. The grid is drawn too, since
// any byte may reach the painter.
#include <QApplication>
#include <QPixmap>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzChecks.h"
#include "StringGrid.h"

namespace {

// The rule, written out plainly: the text ends at its first NUL; lines end
// at CR, LF or CR LF; no empty line after a final break; an empty line shows
// as one blank; lines past the last column are dropped.
std::vector<std::string> ExpectedCells(std::string_view text, int columns) {
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\r' || ch == '\n') {
      lines.push_back(line.empty() ? " " : line);
      line.clear();
      open = false;
      if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += ch;
      open = true;
    }
  }
  if (open) lines.push_back(line);
  lines.resize(columns);
  return lines;
}

// Never destroyed: Qt's own globals are gone by the time exit handlers run.
QApplication* app;
StringGrid* shown;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  app = new QApplication(*argc, *argv);
  shown = new StringGrid;
  shown->resize(420, 90);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the number of columns (low three bits) and whether
  // the grid is drawn (one input in four: drawing is slow), the rest is the
  // row text.
  const int columns = data[0] % 8 + 1;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  shown->SetColCount(columns);
  shown->SetRowCount(3);
  for (int col = 0; col < columns; ++col) {
    shown->SetCells(col, 1, "old");
    shown->SetCells(col, 2, "below");
  }
  shown->SetRowText(1, text);

  const std::vector<std::string> expected = ExpectedCells(text, columns);
  for (int col = 0; col < columns; ++col) {
    FUZZ_CHECK(shown->Cells(col, 1) == expected[col]);
    FUZZ_CHECK(shown->Cells(col, 2) == "below");
  }
  // Nothing lands beyond the last column.
  for (int col = columns; col < columns + 3; ++col) {
    FUZZ_CHECK(shown->Cells(col, 1).empty());
  }
  if ((data[0] & 0x18) == 0) shown->grab();
  return 0;
}
