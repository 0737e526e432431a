// grid_paint_bench: frames of a maximised 1920 × 1080 string grid scrolled
// through 10,000,000 rows that a row source makes as they are drawn, beside
// a QTableView over a model of the same rows in the same run. Each frame is
// a scroll by three rows (a wheel step) and a synchronous repaint of the
// viewport into the widget's backing store, offscreen; painting runs on the
// one GUI thread.
//   QT_QPA_PLATFORM=offscreen grid_paint_bench [BENCHMARK OPTIONS]
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "GridRowStore.h"
#include "StringGrid.h"

namespace {

constexpr int kRows = 10'000'000;
constexpr int kStep = 3;

// The register's texts: the number, then name, address, status, percent
// and capital, the six repeated across as many columns as asked.
void AppendBank(std::string& out, int index, int cols) {
  static const char* const names[] = {"Альфа",    "Вега",     "Звезда",   "Центральный",
                                      "Восток",   "Северный", "Меридиан", "Межрегиональный",
                                      "Развитие", "Народный"};
  static const char* const streets[] = {"Ул. Садовая, ", "Пр. Мира, ", "Ул. Ленина, ",
                                        "Наб. Невы, "};
  static const char* const statuses[] = {"Частный", "Государственный", "Акционерный",
                                         "Кооперативный"};
  for (int c = 0; c < cols; ++c) {
    if (c > 0) out += '\n';
    switch (c % 6) {
      case 0:
        out += std::to_string(index + 1);
        break;
      case 1:
        out += names[index % 10];
        out += ' ';
        out += std::to_string(index % 1000);
        break;
      case 2:
        out += streets[index % 4];
        out += std::to_string(index % 200);
        break;
      case 3:
        out += statuses[(index / 7) % 4];
        break;
      case 4:
        out += std::to_string(index % 31);
        break;
      case 5:
        out += std::to_string(static_cast<int>((index * 2654435761u) >> 1));
        break;
    }
  }
}

class Banks : public grid::RowSource {
 public:
  explicit Banks(int cols) : cols_(cols) {}
  void AppendRowText(std::string& out, int index) const override { AppendBank(out, index, cols_); }

 private:
  int cols_;
};

class BankModel : public QAbstractTableModel {
 public:
  explicit BankModel(int cols) : cols_(cols) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kRows; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : cols_; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    text_.clear();
    AppendBank(text_, index.row(), index.column() + 1);
    const size_t from = text_.rfind('\n') + 1;  // 0 when there is none
    return QString::fromUtf8(text_.data() + from, static_cast<qsizetype>(text_.size() - from));
  }

 private:
  int cols_;
  mutable std::string text_;
};

// The layouts: the register's widths (six columns, the rest of the screen
// empty), six columns widened to fill the screen, and the register's widths
// repeated over 24 columns (about 1,200 cells a frame, many of them cut).
struct Layout {
  const char* name;
  int cols;
  std::vector<int> widths;  // repeated for columns past the last
};
const Layout kLayouts[] = {
    {"register_widths", 6, {23, 111, 116, 125, 72, 64}},
    {"wide_columns", 6, {80, 420, 420, 450, 260, 284}},
    {"24_columns", 24, {23, 111, 116, 125, 72, 64}},
};

QFont RegisterFont() {
  QFont font = QApplication::font();
  font.setPixelSize(13);
  return font;
}

// Times each frame; reports the mean (the benchmark's time), the 99th
// percentile and the slowest.
template <class Frame>
void TimeFrames(benchmark::State& state, Frame frame) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = Clock::now();
    frame();
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ms.push_back(took);
    state.SetIterationTime(took / 1000);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["max_ms"] = ms.back();
}

void BM_StringGridFrame(benchmark::State& state) {
  const Layout& layout = kLayouts[state.range(0)];
  StringGrid grid;
  grid.setFont(RegisterFont());
  grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid.SetColCount(layout.cols);
  grid.SetFixedCols(0);
  grid.SetDefaultRowHeight(20);
  for (int c = 0; c < layout.cols; ++c)
    grid.SetColWidth(c, layout.widths[c % layout.widths.size()]);
  grid.SetRowCount(kRows + 1);
  grid.SetRowText(0, "№\nНазвание\nАдрес\nСтатус\nПроценты\nКапитал");
  grid.SetRowSource(1, kRows, std::make_shared<Banks>(layout.cols));
  grid.resize(1920, 1080);
  grid.show();
  QApplication::processEvents();
  QScrollBar* bar = grid.verticalScrollBar();
  int value = 0;
  TimeFrames(state, [&] {
    value = value + kStep > bar->maximum() ? 0 : value + kStep;
    bar->setValue(value);
    grid.viewport()->repaint();
  });
  state.SetLabel(layout.name);
}

void BM_QTableViewFrame(benchmark::State& state) {
  const Layout& layout = kLayouts[state.range(0)];
  BankModel model(layout.cols);
  QTableView view;
  view.setFont(RegisterFont());
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.verticalHeader()->hide();
  view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view.verticalHeader()->setDefaultSectionSize(20);
  view.setModel(&model);
  for (int c = 0; c < layout.cols; ++c)
    view.setColumnWidth(c, layout.widths[c % layout.widths.size()]);
  view.resize(1920, 1080);
  view.show();
  QApplication::processEvents();
  QScrollBar* bar = view.verticalScrollBar();
  int value = 0;
  TimeFrames(state, [&] {
    value = value + kStep > bar->maximum() ? 0 : value + kStep;
    bar->setValue(value);
    view.viewport()->repaint();
  });
  state.SetLabel(layout.name);
}

// Each grid frame right before its peer's, layout by layout.
void Layouts(benchmark::internal::Benchmark* b) {
  b->DenseRange(0, static_cast<int>(std::size(kLayouts)) - 1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(2.0);
}
BENCHMARK(BM_StringGridFrame)->Apply(Layouts);
BENCHMARK(BM_QTableViewFrame)->Apply(Layouts);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
