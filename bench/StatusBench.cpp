// The work layout's status bar at ten million banks: Ctrl+A in the grid up
// to the selection's totals shown, and the longest stretch without an
// event-processing turn meanwhile, against 50 ms and 100 ms; the totals
// alone on every core against one loop on one core. Each configuration runs
// in processes of its own, `taskset -c 0-1` and unpinned taking turns, and
// the least time of each is kept, as other work may load the machine.
//   status_bench [BANKS]       the whole comparison (default 10,000,000)
//   status_bench --child BANKS one process's figures, as "ms name value"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "Banks_main.h"
#include "BenchClock.h"
#include "ChildProcess.h"
#include "MessageBox.h"
#include "PlausibleBanks.h"
#include "SelectionTotals.h"
#include "Storage.h"
#include "StringGrid.h"
#include "TaskCrew.h"
#include "TurnWatch.h"

namespace fs = std::filesystem;

namespace {

// Keeps the sums from being optimised away.
volatile std::int64_t sink = 0;

// Wall time of the fastest of the given number of runs, so that a run slowed by other work doesn't
// count. With times at 0 or below step never runs and the 1e300 start value comes back.
double Least(int times, const std::function<void()>& step) {
  double least = 1e300;
  for (int k = 0; k < times; ++k) {
    const auto start = std::chrono::steady_clock::now();
    step();
    least = std::min(least, MsSince(start));
  }
  return least;
}

// Builds the real window, drives it as a user would and prints its figures. Returns 1 without
// printing any if the window is never exposed or the selection label stays hidden.
int Child(std::int32_t banks) {
  // Must come before the QApplication, which picks its platform plugin while being constructed;
  // offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps references to argc and argv, so both are declared before it and outlive it.
  int argc = 1;
  char name[] = "status_bench";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  SetMessageBoxHandler([](const std::string&, MessageKind) {});
  TForm1 form;
  // Stands in for reading a file: the path and the progress argument are ignored, and the register
  // is filled with generated banks.
  form.SetLoader([banks](BanksStorage& storage, const fs::path&, Progress*) {
    PlausibleBanks plausible;
    storage.Clear();
    storage.Reserve(banks);
    for (std::int32_t i = 0; i < banks; ++i) {
      const bank_record::Fields bank = plausible.Next();
      storage.Add(bank.Name, bank.Address, bank.Status, bank.Percent, bank.Capital);
    }
    return true;
  });
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  form.findChild<QLineEdit*>("Edit5")->setText("1");
  form.findChild<QPushButton*>("Button2")->click();
  form.findChild<QPushButton*>("Button3")->click();
  auto* grid = form.findChild<StringGrid*>("StringGrid1");
  // The caption must match exactly: with no match nothing is triggered and nothing is reported
  // here.
  for (QAction* action : grid->actions())
    if (action->text() == QStringLiteral("Рабочий вид")) action->trigger();
  form.activateWindow();
  grid->setFocus();
  // Events left over from the setup are handled now, so that they aren't charged to the first
  // measured run.
  QApplication::processEvents();
  const QLabel* selection = form.findChild<QLabel*>("StatusSelection");

  double ctrlA = 1e300, gap = 1e300;
  // Needs the living QApplication, on which it installs an event filter; declared after it, it is
  // also destroyed before it.
  TurnWatch watch;
  for (int run = 0; run < 5; ++run) {
    // Moving the cell and handling the events this causes stay outside the measured command.
    grid->SetCurrentCell(1, 1);
    QApplication::processEvents();
    const TurnWatch::Figures f = watch.Measure([&] {
      QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
      // Counts towards the time: work that the key press only posted, such as repainting, is done
      // here.
      QApplication::processEvents();
    });
    if (!selection->isVisible()) return 1;
    // The two minimums are kept apart, so they may come from different runs.
    ctrlA = std::min(ctrlA, f.Ms);
    gap = std::min(gap, f.LongestGap);
  }
  const BanksStorage& storage = *form.Register();
  const PlaceRun all{0, storage.Count()};
  const double totals = Least(5, [&] { sink = TotalsOf(storage, all).CapitalSum; });
  double oneCore = 0;
  {
    // Lives only to the closing brace, so the core count printed below is read after it is gone.
    TaskCrew::CoresSetTo one(1);
    oneCore = Least(5, [&] { sink = TotalsOf(storage, all).CapitalSum; });
  }
  // The parent looks figures up by the first two words, such as "ms gap", so names here and in
  // main must change together.
  std::printf("ms ctrl_a %.3f\nms gap %.3f\nms totals %.3f\nms totals_one_loop %.3f\n", ctrlA, gap,
              totals, oneCore);
  std::printf("cores n %u\nbanks n %d\n", TaskCrew::CoreCount(), storage.Count());
  std::fprintf(stderr, "%s\n", qPrintable(selection->text()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return Child(std::atoi(argv[2]));
  const std::int32_t banks = argc > 1 ? std::atoi(argv[1]) : 10'000'000;
  // The running binary's own path, whatever the working directory or argv[0].
  const std::string self = fs::canonical("/proc/self/exe").string();
  // Side 0 is pinned to two cores, side 1 is not; the lookups below rely on this order.
  const std::string pins[2] = {"taskset -c 0-1 ", ""};
  std::map<std::string, double> least[2];
  // Sides alternate within a round, so a slow change in the machine's load touches both.
  for (int round = 0; round < 2; ++round)
    for (int side = 0; side < 2; ++side)
      for (const auto& [key, value] :
           InChild(pins[side] + "'" + self + "' --child " + std::to_string(banks))) {
        // emplace leaves an existing value alone, so a later round only lowers it: 48 followed by
        // 45 keeps 45.
        auto [it, added] = least[side].emplace(key, value);
        if (!added) it->second = std::min(it->second, value);
      }
  // Gives -1 for a missing figure, so a side without an "exit" entry also counts as failed.
  const auto at = [&](int side, const std::string& key) {
    const auto it = least[side].find(key);
    return it == least[side].end() ? -1.0 : it->second;
  };
  if (at(1, "exit") != 0 || at(0, "exit") != 0) {
    std::fprintf(stderr, "a child failed\n");
    return 1;
  }
  std::printf("%d banks, cores: %.0f (pinned) and %.0f (all); least of 2 processes x 5 runs\n",
              banks, at(0, "cores n"), at(1, "cores n"));
  std::printf("%-40s %10s %10s %8s\n", "", "2 cores", "all cores", "all/2");
  for (const char* key : {"ctrl_a", "gap", "totals", "totals_one_loop"}) {
    const double two = at(0, std::string("ms ") + key);
    const double all = at(1, std::string("ms ") + key);
    std::printf("%-40s %10.2f %10.2f %8.2f\n", key, two, all, all / two);
  }
  const double ctrlA = at(1, "ms ctrl_a");
  const double gap = at(1, "ms gap");
  // Goals are judged on the unpinned side; 40 ms gives 0.80, and up to 1 is within the goal.
  std::printf("Ctrl+A to the totals shown / 50 ms: %.2f\n", ctrlA / 50);
  std::printf("longest stretch without events / 100 ms: %.2f\n", gap / 100);
  std::printf("totals on every core / one loop on one core: %.2f\n",
              at(1, "ms totals") / at(1, "ms totals_one_loop"));
  return 0;
}
