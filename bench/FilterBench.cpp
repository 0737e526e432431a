// The filter at ten million banks, the view built, beside its peers on the
// same banks and the same cores: DuckDB with the banks in a table in memory
// (only the query timed), pandas on a loaded DataFrame (only the mask) and
// GNU grep on the CSV. Four filters: one status ("=Санируемый", one bank in
// a thousand), capital ">100000000" (about half), a name holding «ок» in any
// case, and the three at once. All cores and `taskset -c 0-1`, taking turns,
// the least of each kept.
//   filter_bench [BANKS] [DIR]   the whole comparison (default 10,000,000)
//   filter_bench --child CSV     one process's figures, "ms name value"
// DuckDB is run by node from LEDGER_DUCKDB_DIR (default /tmp/duckdb-peer),
// a folder where `npm install @duckdb/node-api` was run.
#include <algorithm>
#include <array>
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

#include "BankFilter.h"
#include "BenchClock.h"
#include "ChildProcess.h"
#include "CsvRegisterLoad.h"
#include "MessageBox.h"
#include "PlausibleBanks.h"
#include "PlausibleCsv.h"
#include "RegisterView.h"
#include "SaveRegister.h"
#include "Storage.h"
#include "TaskCrew.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 5;
constexpr const char* kRareStatus = "санируемый";

struct Filter {
  const char* Name;
  std::array<std::string, 5> Boxes;
};

const Filter kFilters[] = {
    {"status", {"", "", "=Санируемый", "", ""}},
    {"capital", {"", "", "", "", ">100000000"}},
    {"name", {"ок", "", "", "", ""}},
    {"three", {"ок", "", "=Санируемый", "", ">100000000"}},
};

// The banks of the other benchmarks, one in a thousand of a rare status
// (named «Восток …», so that the three filters at once find some).
void WriteCsv(const fs::path& csv, std::int32_t banks) {
  WritePlausibleCsv(csv, banks, [](std::int32_t i, bank_record::Fields& bank) {
    if (i % 1000 == 4) bank.Status = kRareStatus;
  });
}

int Child(const fs::path& csv) {
  SetMessageBoxHandler([](const std::string&, MessageKind) {});
  std::printf("n cores %u\n", TaskCrew::CoreCount());
  BanksStorage storage(0);
  if (LoadFromCsvFile(storage, csv).ProblemCount != 0) std::fprintf(stderr, "load failed\n");
  for (const Filter& f : kFilters) {
    BankFilter filter;
    if (!filter.SetBoxes(f.Boxes)) std::fprintf(stderr, "filter %s refused\n", f.Name);
    double least = 1e300;
    std::int64_t shown = -1;
    double bytes = 0;
    for (int k = 0; k < kRuns; ++k) {
      RegisterView view(&storage);
      const auto start = std::chrono::steady_clock::now();
      view.ShowFiltered(filter);
      least = std::min(least, MsSince(start));
      shown = view.Banks();
      bytes = shown > 0 ? static_cast<double>(view.Bytes()) / static_cast<double>(shown) : 0;
    }
    std::printf("ms ours_%s %.2f\ncount ours_%s %lld\nbytes ours_%s %.1f\n", f.Name, least, f.Name,
                static_cast<long long>(shown), f.Name, bytes);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2]);
  const std::int32_t banks = argc > 1 ? std::atoi(argv[1]) : 10'000'000;
  const fs::path dir = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "filter-bench";
  fs::create_directories(dir);
  const fs::path csv = dir / ("banks-" + std::to_string(banks) + ".csv");
  if (!fs::exists(csv)) WriteCsv(csv, banks);
  const std::string self = fs::canonical("/proc/self/exe").string();
  const fs::path peers = fs::path(LEDGER_BENCH_DIR) / "peers";
  const char* duckdbDir = std::getenv("LEDGER_DUCKDB_DIR");
  const std::string modules =
      std::string(duckdbDir ? duckdbDir : "/tmp/duckdb-peer") + "/node_modules";
  const std::string pins[2] = {"taskset -c 0-1 ", ""};
  const std::string threads[2] = {"2", std::to_string(TaskCrew::CoreCount())};
  std::map<std::string, double> least[2];
  std::map<std::string, double> counts;
  const auto keep = [&](int side, const std::map<std::string, double>& figures) {
    for (const auto& [key, value] : figures) {
      if (key.rfind("count ", 0) == 0) {
        counts[key] = value;
        continue;
      }
      if (value < 0 || key == "exit") continue;
      auto [it, added] = least[side].emplace(key, value);
      if (!added) it->second = std::min(it->second, value);
    }
  };
  const std::string quoted = "'" + csv.string() + "'";
  for (int round = 0; round < 2; ++round) {
    for (int side = 0; side < 2; ++side) {
      keep(side, InChild(pins[side] + "'" + self + "' --child " + quoted));
      keep(side, InChild(pins[side] + "env NODE_PATH='" + modules + "' node '" +
                         (peers / "duckdb_filter.cjs").string() + "' " + quoted + " " +
                         threads[side] + " " + std::to_string(kRuns)));
      if (round == 0)
        keep(side, InChild(pins[side] + "/usr/bin/python3 '" +
                           (peers / "pandas_filter.py").string() + "' " + quoted + " 3"));
      // Not to /dev/null, which GNU grep takes for -q: it would stop at the
      // first match.
      const std::string counted = " > '" + (dir / "grep-count").string() + "'";
      std::map<std::string, double> grep;
      grep["ms grep_status"] =
          ShellMs(pins[side] + "env LC_ALL=ru_RU.UTF-8 grep -c ',Санируемый,' " + quoted + counted);
      grep["ms grep_name"] =
          ShellMs(pins[side] + "env LC_ALL=ru_RU.UTF-8 grep -c -i '^[^,]*ок' " + quoted + counted);
      keep(side, grep);
    }
  }
  std::printf("machine: nproc ");
  std::fflush(stdout);
  std::system("nproc");
  std::printf("%d banks, %.0f MB of CSV; least of %d runs in each of 2 processes, in ms\n", banks,
              static_cast<double>(fs::file_size(csv)) / 1e6, kRuns);
  const auto at = [&](int side, const std::string& key) {
    const auto it = least[side].find("ms " + key);
    return it == least[side].end() ? -1.0 : it->second;
  };
  std::printf("%-10s %-8s %9s %9s %9s %9s   %s\n", "filter", "cores", "ours", "DuckDB", "pandas",
              "grep", "shown (DuckDB, pandas)");
  bool same = true;
  for (const Filter& f : kFilters) {
    const std::string name = f.Name;
    const double ours = counts["count ours_" + name];
    same = same && ours == counts["count duckdb_" + name] &&
           (!counts.count("count pandas_" + name) || ours == counts["count pandas_" + name]);
    for (int side = 0; side < 2; ++side)
      std::printf("%-10s %-8s %9.2f %9.2f %9.2f %9.1f   %.0f (%.0f, %.0f)\n", f.Name,
                  side == 0 ? "2" : "all", at(side, "ours_" + name), at(side, "duckdb_" + name),
                  at(side, "pandas_" + name), at(side, "grep_" + name), ours,
                  counts["count duckdb_" + name], counts["count pandas_" + name]);
  }
  std::printf("cores seen by the register: %g and %g; the view keeps %g bytes a shown bank\n",
              least[0]["n cores"], least[1]["n cores"], least[1]["bytes ours_capital"]);
  bool met = true;
  // Padded by characters, not bytes.
  const auto padded = [](const std::string& text) {
    std::size_t chars = 0;
    for (const char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return text + std::string(chars < 44 ? 44 - chars : 0, ' ');
  };
  const auto goal = [&](const char* what, double figure, double reference, double limit) {
    const bool ok = figure >= 0 && reference > 0 && figure / reference <= limit;
    met = met && ok;
    std::printf("  %s %8.3f   goal <= %.2f: %s\n", padded(what).c_str(), figure / reference, limit,
                ok ? "met" : "MISSED");
  };
  for (int side = 0; side < 2; ++side) {
    std::printf("%s:\n", side == 0 ? "taskset -c 0-1" : "all cores");
    goal("one status / DuckDB", at(side, "ours_status"), at(side, "duckdb_status"), 3);
    goal("capital > 100000000 / DuckDB", at(side, "ours_capital"), at(side, "duckdb_capital"), 5);
    goal("name «ок» any case / DuckDB ILIKE", at(side, "ours_name"), at(side, "duckdb_name"), 0.5);
    goal("name «ок» any case / grep -c -i", at(side, "ours_name"), at(side, "grep_name"), 0.05);
    std::printf("  %-44s %8.3f   (reported)\n", "the three at once / DuckDB",
                at(side, "ours_three") / at(side, "duckdb_three"));
    std::printf("  %-44s %8.3f %8.3f %8.3f %8.3f   (reported)\n",
                "pandas / ours: status, capital, name, three",
                at(side, "pandas_status") / at(side, "ours_status"),
                at(side, "pandas_capital") / at(side, "ours_capital"),
                at(side, "pandas_name") / at(side, "ours_name"),
                at(side, "pandas_three") / at(side, "ours_three"));
  }
  std::printf("same banks shown as the peers: %s; goals: %s\n", same ? "yes" : "NO",
              met ? "met" : "MISSED");
  return same ? 0 : 1;
}
