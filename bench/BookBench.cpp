// ledger_book_bench: "Загрузить" of a million banks from an .xlsx and an
// .ods (made by LibreOffice from a CSV, so numeric cells and shared
// strings as a spreadsheet writes them), each beside its peers in the same
// run: LibreOffice opening the book (converting it to CSV), unzip -p
// inflating the parts that are read, and the load of the same banks from
// CSV for peak memory. Each load runs in a process of its own.
//   ledger_book_bench [FOLDER]        the figures (the books are kept in FOLDER)
//   ledger_book_bench --load FILE     one load: "ms load", "kb peak", "ms gap"
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "AnyRegisterFile.h"
#include "ChildProcess.h"
#include "MessageBox.h"
#include "PlausibleBanks.h"
#include "Progress.h"
#include "Storage.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kBanks = 1'000'000;
constexpr int kRuns = 3;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The longest stretch between two progress reports: the window paints and
// takes events only at them.
class Gaps : public Progress {
 public:
  bool Report(std::int64_t, std::int64_t) override {
    const auto now = Clock::now();
    longest_ = std::max(longest_, std::chrono::duration<double, std::milli>(now - last_).count());
    last_ = now;
    return true;
  }
  double Longest() {
    Report(0, 0);
    return longest_;
  }

 private:
  Clock::time_point last_ = Clock::now();
  double longest_ = 0;
};

int LoadOnce(const char* file) {
  SetMessageBoxHandler(
      [](const std::string& text, MessageKind) { std::fprintf(stderr, "%s\n", text.c_str()); });
  BanksStorage storage(0);
  Gaps gaps;
  const auto start = Clock::now();
  if (!LoadAnyRegisterFile(storage, file, &gaps)) return 1;
  const double ms = MsSince(start);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("ms load %.1f\nkb peak %ld\nms gap %.1f\nn banks %d\n", ms, usage.ru_maxrss,
              gaps.Longest(), storage.Count());
  return 0;
}

void WriteCsv(const fs::path& file) {
  PlausibleBanks banks;
  std::ofstream out(file, std::ios::binary);
  out << "Название,Адрес,Статус,Проценты,Капитал\r\n";
  for (int i = 0; i < kBanks; ++i) {
    const bank_record::Fields bank = banks.Next();
    out << bank.Name << ",\"" << bank.Address << "\"," << bank.Status << ',' << bank.Percent << ','
        << bank.Capital << "\r\n";
  }
}

double Best(const std::string& command, std::map<std::string, double>* figures = nullptr) {
  double best = 1e300;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    auto got = InChild(command);
    const double ms = got.count("ms load") ? got["ms load"] : MsSince(start);
    if (got["exit"] != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
    if (ms < best) {
      best = ms;
      if (figures) *figures = got;
    }
  }
  return best;
}

double Once(const std::string& command) {
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
  return MsSince(start);
}

std::string Soffice(const fs::path& dir) {
  return "soffice --headless -env:UserInstallation=file://" + (dir / "profile").string() + " ";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--load") == 0) return LoadOnce(argv[2]);
  const fs::path dir =
      fs::absolute(argc == 2 ? fs::path(argv[1]) : fs::temp_directory_path() / "ledger-books");
  fs::create_directories(dir);
  const fs::path csv = dir / "banks.csv";
  const std::string self = fs::canonical("/proc/self/exe").string();
  std::printf("machine: %u cores; %d banks\n", std::thread::hardware_concurrency(), kBanks);
  if (!fs::exists(csv)) WriteCsv(csv);
  std::map<std::string, double> writes;
  for (const char* kind : {"xlsx", "ods"}) {
    const fs::path book = dir / (std::string("banks.") + kind);
    if (fs::exists(book)) continue;
    writes[kind] = Once(Soffice(dir) + "--infilter=CSV:44,34,76,1 --convert-to " + kind +
                        " --outdir " + dir.string() + " " + csv.string() + " >/dev/null 2>&1");
  }
  std::map<std::string, double> csvLoad;
  Best(self + " --load " + csv.string(), &csvLoad);

  struct Book {
    const char* Kind;
    const char* Parts;
    double LibreOfficeGoal, UnzipGoal;
  };
  const Book books[] = {{"xlsx", "xl/worksheets/sheet1.xml xl/sharedStrings.xml", 0.1, 1.5},
                        {"ods", "content.xml", 0.15, 1.5}};
  std::printf("\n%-6s %10s %10s %10s %12s %10s %9s %9s %8s\n", "book", "ours ms", "2 cores",
              "unzip ms", "LibreOffice", "peak MB", "CSV MB", "gap ms", "banks");
  for (const Book& b : books) {
    const fs::path book = dir / (std::string("banks.") + b.Kind);
    std::map<std::string, double> ours;
    const double ms = Best(self + " --load " + book.string(), &ours);
    const double twoCores = Best("taskset -c 0-1 " + self + " --load " + book.string());
    const double unzip = Best("unzip -p " + book.string() + " " + b.Parts + " >/dev/null");
    const fs::path out = dir / b.Kind;
    fs::create_directories(out);
    const double office = Once(Soffice(dir) + "--convert-to csv --outdir " + out.string() + " " +
                               book.string() + " >/dev/null 2>&1");
    std::printf("%-6s %10.0f %10.0f %10.0f %12.0f %10.1f %9.1f %9.1f %8.0f\n", b.Kind, ms, twoCores,
                unzip, office, ours["kb peak"] / 1024, csvLoad["kb peak"] / 1024, ours["ms gap"],
                ours["n banks"]);
    std::printf(
        "       ours / LibreOffice %.3f (goal %.2f), ours / unzip -p %.2f (goal %.1f), "
        "peak / CSV's %.2f (goal 2), longest gap %.0f ms (goal 100)\n",
        ms / office, b.LibreOfficeGoal, ms / unzip, b.UnzipGoal,
        ours["kb peak"] / csvLoad["kb peak"], ours["ms gap"]);
  }
  std::printf("\nCSV load: %.0f ms, peak %.1f MB\n", csvLoad["ms load"], csvLoad["kb peak"] / 1024);
  for (const auto& [kind, ms] : writes)
    std::printf("LibreOffice writing the %s: %.0f ms\n", kind.c_str(), ms);
  return 0;
}
