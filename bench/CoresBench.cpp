// The register's long commands on two cores against all of them, at ten
// million banks, beside their references on the same cores: the sort by
// "Название" against `sort -s -t, -k1,1` of the CSV under ru_RU.UTF-8, "Найти"
// with no hit against `grep -c -i -F`, and "Загрузить" of the CSV, its
// saving, "Удалить банкротов" and the removal of chosen banks against
// themselves. Each configuration runs in processes of its own, `taskset -c
// 0-1` and unpinned taking turns, and the least time of each is kept, as
// other work may load the machine.
//   cores_bench [BANKS] [DIR]      the whole comparison (default 10,000,000)
//   cores_bench --child CSV DIR    one process's figures, as "ms name value"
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
#include <vector>

#include "BankSearch.h"
#include "BenchClock.h"
#include "ChildProcess.h"
#include "ColumnSort.h"
#include "CsvRegisterLoad.h"
#include "MessageBox.h"
#include "PlausibleBanks.h"
#include "PlausibleCsv.h"
#include "SaveRegister.h"
#include "StableOrder.h"
#include "Storage.h"
#include "TaskCrew.h"

namespace fs = std::filesystem;

namespace {

// Shared by FindCell and grep, so both look for the same absent text.
constexpr const char* kMissing = "нет такого банка";

// The least of `times` runs of `step`, each after `before` (not timed).
double Least(int times, const std::function<void()>& step,
             const std::function<void()>& before = {}) {
  double least = 1e300;
  for (int k = 0; k < times; ++k) {
    // An empty function tests false, so callers without preparation leave it out.
    if (before) before();
    const auto start = std::chrono::steady_clock::now();
    step();
    least = std::min(least, MsSince(start));
  }
  return least;
}

// Banks as the other benchmarks make them, every tenth a bankrupt.
void WriteCsv(const fs::path& csv, std::int32_t banks) {
  // Banks 3, 13, 23 and so on get zero capital, spread evenly through the file.
  WritePlausibleCsv(csv, banks, [](std::int32_t i, bank_record::Fields& bank) {
    if (i % 10 == 3) bank.Capital = 0;
  });
}

// The steps share one register and run in a fixed order: each removal is undone before the next
// step, while the sorts are left in place, so searching and saving work on the last sorted order.
int Child(const fs::path& csv, const fs::path& dir) {
  SetMessageBoxHandler([](const std::string&, MessageKind) {});
  // Lets the parent show how many cores each configuration really saw.
  std::printf("n cores %u\n", TaskCrew::CoreCount());
  BanksStorage storage(0);
  // Every run loads into an empty register, and the last one loaded serves all the steps below.
  // The move into `storage` is part of the time.
  const double load = Least(3, [&] {
    BanksStorage fresh(0);
    if (LoadFromCsvFile(fresh, csv).ProblemCount != 0) std::fprintf(stderr, "load failed\n");
    storage = std::move(fresh);
  });
  std::printf("ms csv_load %.1f\n", load);
  // Times finding the order and moving the entries separately, and keeps the least of three for
  // each.
  const auto sortBy = [&](SortColumn column, bool descending, const char* name) {
    double order = 1e300, reorder = 1e300;
    for (int k = 0; k < 3; ++k) {
      auto start = std::chrono::steady_clock::now();
      // `room` is handed to ColumnOrder and then moved into Reorder, so each repeat needs a new
      // one.
      PageArray<BanksStorage::Entry> room;
      const PackedOrder sorted = ColumnOrder(storage, column, descending, nullptr, &room);
      order = std::min(order, MsSince(start));
      // Done once, into a separate vector that is allocated before the clock restarts, so it falls
      // in neither of the two kept times.
      if (k == 0) {
        // The reorder's gathering on every core, for comparison.
        std::vector<BanksStorage::Entry> to(sorted.size());
        std::int64_t done = 0;
        start = std::chrono::steady_clock::now();
        stable_order::SharedGather(sorted, &storage.EntryAt(0), to.data(), sorted.size(), nullptr,
                                   done, done);
        std::printf("ms %s_gather %.1f\n", name, MsSince(start));
      }
      start = std::chrono::steady_clock::now();
      storage.Reorder(sorted, nullptr, std::move(room));
      reorder = std::min(reorder, MsSince(start));
      // Undone after the first two repeats so that each starts from the same order. The third
      // stays sorted and is the starting point of the next sortBy call.
      if (k < 2) storage.Unorder(sorted);
    }
    std::printf("ms %s_order %.1f\nms %s_reorder %.1f\n", name, order, name, reorder);
    std::fflush(stdout);
  };
  // The order of these three matters: the first name sort meets the file's order, the second meets
  // banks arranged by capital.
  sortBy(SortColumn::Name, false, "name_file");
  sortBy(SortColumn::Capital, true, "capital");
  sortBy(SortColumn::Name, false, "name_spread");
  // A hit is reported because the figure stands for a search that finds nothing.
  std::printf("ms find_none %.1f\n", Least(3, [&] {
                if (FindCell(storage, storage.Count(), {kMissing}, {0, -1}, true).Hit)
                  std::fprintf(stderr, "found what is missing\n");
              }));
  std::printf("ms find_number %.1f\n", Least(3, [&] {
                FindCell(storage, storage.Count(), {"-7777777"}, {0, -1}, true);
              }));
  const fs::path out = dir / ("saved-" + std::to_string(TaskCrew::CoreCount()) + ".csv");
  std::printf("ms csv_save %.1f\n",
              Least(2, [&] { SaveRegister(storage, out, RegisterFormat::Csv); }));
  fs::remove(out);
  BanksStorage::Taken taken;
  double putBack = 1e300;
  // The undo is timed inside the preparation: the first call finds `taken` empty and returns, the
  // next two put back what the previous removal took. That gives three removals and two timed
  // undos.
  const double remove = Least(
      3, [&] { taken = storage.RemoveBankruptsNoting(); },
      [&] {
        if (taken.Places.empty()) return;
        const auto start = std::chrono::steady_clock::now();
        storage.PutBackBankrupts(taken);
        putBack = std::min(putBack, MsSince(start));
      });
  // The third removal is still in effect here; later steps need the whole register.
  storage.PutBackBankrupts(taken);
  std::printf("ms bankrupts_remove %.1f\nms bankrupts_undo %.1f\n", remove, putBack);
  std::vector<std::int32_t> every;
  // Ascending places 0, 3, 6 and so on: 3,333,334 of ten million.
  for (std::int32_t i = 0; i < storage.Count(); i += 3) every.push_back(i);
  double take = 1e300, back = 1e300;
  for (int k = 0; k < 3; ++k) {
    auto start = std::chrono::steady_clock::now();
    // Take is given a copy because `every` is needed again in the next repeat; making the copy is
    // within the measured time.
    BanksStorage::Taken chosen = storage.Take(std::vector<std::int32_t>(every));
    take = std::min(take, MsSince(start));
    start = std::chrono::steady_clock::now();
    storage.PutBack(chosen);
    back = std::min(back, MsSince(start));
  }
  std::printf("ms take_third %.1f\nms take_undo %.1f\n", take, back);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2], argv[3]);
  const std::int32_t banks = argc > 1 ? std::atoi(argv[1]) : 10'000'000;
  const fs::path dir = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "cores-bench";
  fs::create_directories(dir);
  // The count in the name lets later runs of the same size reuse the file without mixing sizes.
  const fs::path csv = dir / ("banks-" + std::to_string(banks) + ".csv");
  if (!fs::exists(csv)) WriteCsv(csv, banks);
  // Resolved here, since in the shell that starts the child /proc/self/exe would name another
  // program.
  const std::string self = fs::canonical("/proc/self/exe").string();
  // Index 0 is two cores and index 1 is unpinned, in `least` and in the table as well.
  const std::string pins[2] = {"taskset -c 0-1 ", ""};
  std::map<std::string, double> least[2];
  // Drops the -1 of a failed command, which would otherwise win as the least. emplace leaves an
  // existing entry alone, so 120 followed by 95 goes through the second branch and keeps 95.
  const auto keep = [&](int side, const std::string& key, double value) {
    if (value < 0) return;
    auto [it, added] = least[side].emplace(key, value);
    if (!added) it->second = std::min(it->second, value);
  };
  for (int round = 0; round < 2; ++round) {
    for (int side = 0; side < 2; ++side) {
      for (const auto& [key, value] : InChild(pins[side] + "'" + self + "' --child '" +
                                              csv.string() + "' '" + dir.string() + "'"))
        keep(side, key, value);
      // `env` is needed because taskset expects a program to run, not a variable assignment.
      keep(side, "ms sort(1)",
           ShellMs(pins[side] + "env LC_ALL=ru_RU.UTF-8 sort -s -t, -k1,1 '" + csv.string() +
                   "' > /dev/null"));
      // grep exits with 1 when nothing matches, which is the expected outcome here. The closing
      // test accepts 0 and 1 and lets real errors, 2 and up, count as failure.
      keep(side, "ms grep",
           ShellMs(pins[side] + "env LC_ALL=ru_RU.UTF-8 grep -c -i -F '" + kMissing + "' '" +
                   csv.string() + "' > /dev/null; [ $? -le 1 ]"));
    }
  }
  std::printf("machine: nproc %s", "");
  // nproc writes to the same output from its own process; without the flush its number could come
  // before the text it completes.
  std::fflush(stdout);
  std::system("nproc");
  std::printf("%d banks, %.0f MB of CSV; least of 6 runs (2 processes x 3) in ms\n", banks,
              static_cast<double>(fs::file_size(csv)) / 1e6);
  std::printf("%-34s %10s %10s %8s\n", "", "2 cores", "all cores", "all/2");
  // -1 marks a figure that neither round delivered.
  const auto at = [&](int side, const std::string& key) {
    const auto it = least[side].find("ms " + key);
    return it == least[side].end() ? -1.0 : it->second;
  };
  const char* const rows[] = {"csv_load",
                              "name_file_order",
                              "name_file_reorder",
                              "name_file_gather",
                              "capital_order",
                              "capital_reorder",
                              "name_spread_order",
                              "name_spread_reorder",
                              "find_none",
                              "find_number",
                              "csv_save",
                              "bankrupts_remove",
                              "bankrupts_undo",
                              "take_third",
                              "take_undo",
                              "sort(1)",
                              "grep"};
  for (const char* row : rows) {
    // A ratio below 1 means the extra cores helped: 400 ms on two and 100 ms on all gives 0.250.
    const double two = at(0, row), all = at(1, row);
    std::printf("%-34s %10.1f %10.1f %8.3f\n", row, two, all, all / two);
  }
  std::printf("cores seen by the register: %g and %g\n", least[0]["n cores"], least[1]["n cores"]);
  for (int side = 0; side < 2; ++side) {
    const char* label = side == 0 ? "2 cores" : "all cores";
    // Order and reorder are added for each name sort and the slower sum is used: 300 + 200 against
    // 450 + 250 gives 700, which is 0.050 of a sort(1) taking 14,000 ms.
    const double name = std::max(at(side, "name_file_order") + at(side, "name_file_reorder"),
                                 at(side, "name_spread_order") + at(side, "name_spread_reorder"));
    std::printf("%s: name sort (order + reorder, slower of the two) / sort(1) = %.3f (goal 0.05)\n",
                label, name / at(side, "sort(1)"));
    std::printf("%s: find, no hit / grep -c -i -F = %.3f (goal 0.05)\n", label,
                at(side, "find_none") / at(side, "grep"));
  }
  return 0;
}
