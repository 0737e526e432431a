// Speed and memory of Ledgerow at a million banks. Every figure is measured
// in the same run as its reference, and the ratios are printed at the end:
//   load    LoadFromFile of a 1,000,000-record file / a bare read of it;
//           of 10,000,000 records / of 1,000,000; a bare read into a fresh
//           buffer / into a fresh buffer backed by huge pages
//   sort    Sort by capital of 1,000,000 banks / std::stable_sort of their
//           capitals; of 10,000,000 banks / of 1,000,000; at 20,000 banks,
//           the plain exchange sort / Sort
//   add     2,000,000 Add calls / 1,000,000
//   display Show_Grid1 of 1,000,000 banks in the real window / the same row
//           texts built with ItemText alone
//   copy    Ctrl+C on the window's grid with all 1,000,000 rows selected,
//           clipboard included: the time the window is busy, against one
//           second, and against the row texts built with ItemText alone
//   to-csv  `bankfile to-csv` of the 1,000,000-record file, run as a process
//           / LoadFromFile of the same file
//   from-csv `bankfile from-csv` of that file's CSV / LoadFromFile
//   window  "Загрузить" in the window of that CSV / of the bank file
//   e2e     the window driven through its buttons in a fresh process, at
//           1,000,000 and at 10,000,000 banks: each command's time, 10M
//           against 1M; "Загрузить" against a bare read() of the file into a
//           fresh buffer (plain, and backed by huge pages) in the same
//           process; the process's minor page faults up to the end of the
//           load; the peak memory against the file's size
//   save    "Сохранить как…" of 10,000,000 sorted banks as a bank file and as
//           CSV / `dd … conv=fsync` of a file of each size (SaveBench.h)
//   tools   with LEDGER_BENCH_OLD_BANKFILE naming an earlier bankfile:
//           to-csv and from-csv of 10,000,000 banks / that tool's
//   gaps    the window at 10,000,000 and 24,000,000 banks (EventGaps.h):
//           the longest stretch without an event-processing turn during
//           each command, against 100 ms; the click to the progress dialog,
//           against 600 ms; "Сохранить как…" / "Загрузить" of that file
//   books   "Сохранить как…" of 1,000,000 banks as .xlsx / libxlsxwriter's
//           constant-memory mode, as .ods / LibreOffice, on all cores and on
//           two, and the longest stretch without events (BooksBench.h); alone:
//           ledger_bench --books-figures
// Runs offscreen; the bank files live in the temporary folder for the run.
// By hand: ledger_bench --write FILE BANKS, then ledger_bench --e2e FILE
// BANKS (under perf, for instance) or ledger_bench --gaps FILE BANKS.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QClipboard>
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
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BankFileToCsv.h"
#include "BankFileWriter.h"
#include "Bank_Z.h"
#include "Banks_main.h"
#include "BooksBench.h"
#include "CatchFile.h"
#include "ChildProcess.h"
#include "ColumnSortBench.h"
#include "CsvRegisterLoad.h"
#include "EditFigures.h"
#include "EventGaps.h"
#include "FileBytes.h"
#include "MessageRecorder.h"
#include "Numbers.h"
#include "PlausibleBanks.h"
#include "SaveBench.h"
#include "Storage.h"
#include "StringGrid.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kMillion = 1'000'000;
constexpr std::int32_t kTenMillion = 10'000'000;
// The largest register the event gaps are measured at: about 1.4 GB, and
// twice that while a load replaces it.
constexpr std::int32_t kGapsBanks = 24'000'000;
constexpr std::int32_t kExchangeBanks = 20'000;

// ---------------------------------------------------------------- data

// A bank file of plausible banks.
void WriteBenchFile(const fs::path& file, std::int32_t records) {
  PlausibleBanks banks;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  constexpr std::int32_t kChunk = 10'000;
  for (std::int32_t done = 0; done < records; done += kChunk) {
    std::vector<BankRecord> chunk;
    for (std::int32_t i = done; i < std::min(records, done + kChunk); ++i) {
      const bank_record::Fields bank = banks.Next();
      chunk.emplace_back(bank.Name, bank.Address, bank.Status, bank.Percent, bank.Capital);
    }
    const std::string bytes = BankFileBytes(chunk);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

struct Data {
  fs::path dir;
  fs::path file;
  fs::path csv;                          // the file as CSV, for from-csv
  fs::path file10m;                      // ten times as many records of the same kind
  std::unique_ptr<BanksStorage> loaded;  // the file's banks
  std::vector<std::int32_t> capitals;    // theirs, in file order
};

Data& Shared() {
  static Data data;
  return data;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// ---------------------------------------------------------------- load

// The whole file with plain read() calls into `bytes`; in the timed runs,
// memory first touched by the reads themselves.
bool ReadWhole(const fs::path& file, char* bytes, std::size_t size) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) return false;
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, bytes + got, size - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  benchmark::DoNotOptimize(bytes);
  return got == size;
}

// Into a fresh buffer of the file's size from the ordinary heap.
void BM_BareRead(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(fs::file_size(Shared().file));
  for (auto _ : state) {
    std::unique_ptr<char[]> bytes(new char[size]);
    if (!ReadWhole(Shared().file, bytes.get(), size)) state.SkipWithError("read failed");
  }
}
BENCHMARK(BM_BareRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// Into a fresh mapping with huge pages requested: one fault per 2 MiB, the
// least that first touching this much memory can cost here.
void BM_BareReadHugePages(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(fs::file_size(Shared().file));
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  const std::size_t span = (size + 2 * kHuge - 1) / kHuge * kHuge;
  for (auto _ : state) {
    void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
      state.SkipWithError("mmap failed");
      break;
    }
    char* bytes = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(raw) + kHuge - 1) /
                                          kHuge * kHuge);
    ::madvise(bytes, span - kHuge, MADV_HUGEPAGE);
    if (!ReadWhole(Shared().file, bytes, size)) state.SkipWithError("read failed");
    ::munmap(raw, span);
  }
}
BENCHMARK(BM_BareReadHugePages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_LoadFromFile(benchmark::State& state) {
  for (auto _ : state) {
    BanksStorage storage(0);
    if (!LoadFromFile(storage, Shared().file) || storage.Count() != kMillion)
      state.SkipWithError("not loaded, or a wrong count");
    state.PauseTiming();  // freeing the banks is not part of the load
    storage.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// "Загрузить" of the same banks as CSV (to-csv's rendering of the file):
// the register's side of the load, without the window.
void BM_LoadFromCsvFile(benchmark::State& state) {
  for (auto _ : state) {
    BanksStorage storage(0);
    const CsvLoadResult result = LoadFromCsvFile(storage, Shared().csv);
    if (result.ProblemCount != 0 || storage.Count() != kMillion)
      state.SkipWithError("CSV not loaded");
    state.PauseTiming();
    storage.Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadFromCsvFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// ---------------------------------------------------------------- sort

// A register of the first n banks of the file, in file order, added one by
// one.
std::unique_ptr<BanksStorage> FirstBanks(std::int32_t n) {
  auto storage = std::make_unique<BanksStorage>(0);
  for (std::int32_t i = 0; i < n; ++i) {
    const BankView bank = Shared().loaded->Item(i);
    storage->Add(bank.GetName(), bank.GetAddress(), bank.GetStatus(), bank.GetPercent(),
                 bank.GetCapital());
  }
  return storage;
}

// The banks to sort: the bench file loaded, or the first n added.
std::unique_ptr<BanksStorage> BanksToSort(std::int32_t n) {
  if (n == kMillion) {
    auto storage = std::make_unique<BanksStorage>(0);
    if (!LoadFromFile(*storage, Shared().file))
      std::fprintf(stderr, "cannot load %s\n", Shared().file.c_str());
    return storage;
  }
  return FirstBanks(n);
}

// Sort by capital. Before each pass the banks are put into the order of
// their percents, which is random with respect to their capitals.
void BM_SortByCapital(benchmark::State& state) {
  auto storage = BanksToSort(static_cast<std::int32_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    storage->Sort(0);
    state.ResumeTiming();
    storage->Sort(1);
  }
}
BENCHMARK(BM_SortByCapital)
    ->Arg(kMillion)
    ->Arg(kExchangeBanks)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_StableSortInts(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<std::int32_t> source(Shared().capitals.begin(), Shared().capitals.begin() + n);
  std::vector<std::int32_t> values;
  for (auto _ : state) {
    state.PauseTiming();
    values = source;
    state.ResumeTiming();
    std::stable_sort(values.begin(), values.end(), std::greater<>());
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_StableSortInts)->Arg(kMillion)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain exchange sort on an array of references to banks: neighbours
// exchanged when the first has the strictly smaller capital.
void ExchangeSortByCapital(std::vector<const Bankz*>& items, std::int32_t count) {
  for (std::int32_t i = 1; i <= count - 1; ++i) {
    for (std::int32_t j = count - 1; j >= i; --j) {
      if (items[j - 1]->GetCapital() < items[j]->GetCapital()) std::swap(items[j - 1], items[j]);
    }
  }
}

void BM_ExchangeSort(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  std::vector<Bankz> banks;
  banks.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    const BankView bank = Shared().loaded->Item(i);
    banks.emplace_back(bank.GetName(), bank.GetAddress(), bank.GetStatus(), bank.GetPercent(),
                       bank.GetCapital());
  }
  std::vector<const Bankz*> source;
  for (const Bankz& bank : banks) source.push_back(&bank);
  std::vector<const Bankz*> items;
  for (auto _ : state) {
    state.PauseTiming();
    items = source;
    state.ResumeTiming();
    ExchangeSortByCapital(items, n);
    benchmark::DoNotOptimize(items.data());
  }
}
BENCHMARK(BM_ExchangeSort)
    ->Arg(kExchangeBanks)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// ---------------------------------------------------------------- add

void BM_Add(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    auto storage = std::make_unique<BanksStorage>(3);
    for (std::int32_t i = 0; i < n; ++i) storage->Add("вега", "центр", "частный", 5, i);
    benchmark::DoNotOptimize(storage->Count());
    state.PauseTiming();
    storage.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Add)
    ->Arg(kMillion)
    ->Arg(2 * kMillion)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);

// ---------------------------------------------------------------- display

// The window with its register created and the bench's file loaded through
// its buttons, as a user has it before "Вывести все банки".
TForm1& Window() {
  static TForm1* form = [] {
    SetMessageBoxHandler([](const std::string&, MessageKind) {});
    auto* f = new TForm1;
    f->show();
    if (!QTest::qWaitForWindowExposed(f)) std::fprintf(stderr, "window not exposed\n");
    QTest::keyClicks(f->findChild<QLineEdit*>("Edit5"), "1");
    QTest::mouseClick(f->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    f->findChild<QLineEdit*>("Edit6")->setText(QString::fromStdString(Shared().file.string()));
    QTest::mouseClick(f->findChild<QPushButton*>("Button3"), Qt::LeftButton);
    return f;
  }();
  return *form;
}

// What Show_Grid1 hands the grid, without the grid.
void BM_ItemTexts(benchmark::State& state) {
  BanksStorage& storage = *Shared().loaded;
  std::string row;
  for (auto _ : state) {
    for (std::int32_t i = 0; i < storage.Count(); ++i) {
      row.assign(FormatInteger(i + 1));
      row += '\r';
      row += storage.ItemText(i);
      benchmark::DoNotOptimize(row.data());
    }
  }
}
BENCHMARK(BM_ItemTexts)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The window's display of all banks ("Вывести все банки"), repainting
// included.
void BM_ShowGrid1(benchmark::State& state) {
  TForm1& form = Window();
  auto* button = form.findChild<QPushButton*>("Button8");
  for (auto _ : state) {
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  auto* grid = form.findChild<StringGrid*>("StringGrid1");
  if (grid->RowCount() != kMillion + 1 || grid->Cells(5, kMillion).empty())
    state.SkipWithError("grid not filled");
}
BENCHMARK(BM_ShowGrid1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// ---------------------------------------------------------------- copy

// Ctrl+A, then Ctrl+C timed: the selected rows as tab-separated text on the
// clipboard, the whole time the window takes no input.
void BM_CopyRows(benchmark::State& state) {
  BanksStorage& storage = *Shared().loaded;
  TForm1& form = Window();
  auto* grid = form.findChild<StringGrid*>("StringGrid1");
  if (grid->RowCount() != storage.Count() + 1) form.Show_Grid1(storage, storage.Count());
  grid->setEnabled(true);  // as after "Создать"
  form.activateWindow();
  grid->setFocus();
  if (!QTest::qWaitForWindowActive(&form) || !grid->hasFocus()) {
    state.SkipWithError("grid has no focus");
    return;
  }
  QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (auto _ : state) {
    state.PauseTiming();
    clipboard->clear();
    state.ResumeTiming();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  }
  const QString text = clipboard->text();
  if (text.count(QLatin1Char('\n')) != kMillion - 1 || !text.startsWith(QLatin1String("1\t")))
    state.SkipWithError("clipboard does not hold the rows");
  state.counters["MB"] = static_cast<double>(text.toUtf8().size()) / 1e6;
}
BENCHMARK(BM_CopyRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// ---------------------------------------------------------------- window load

// "Загрузить" in the window: the bench's bank file, and the same banks as
// CSV (read by the name's ".csv"), progress dialog and redisplay included.
void WindowLoad(benchmark::State& state, const fs::path& file) {
  TForm1& form = Window();
  auto* box = form.findChild<QLineEdit*>("Edit6");
  box->setText(QString::fromStdString(file.string()));
  auto* button = form.findChild<QPushButton*>("Button3");
  for (auto _ : state) QTest::mouseClick(button, Qt::LeftButton);
  if (form.Register()->Count() != kMillion) state.SkipWithError("the banks were not loaded");
  box->setText(QString::fromStdString(Shared().file.string()));
}

void BM_WindowLoadBankFile(benchmark::State& state) { WindowLoad(state, Shared().file); }
BENCHMARK(BM_WindowLoadBankFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_WindowLoadCsv(benchmark::State& state) { WindowLoad(state, Shared().csv); }
BENCHMARK(BM_WindowLoadCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// ---------------------------------------------------------------- bankfile

// The tool as a user runs it: its own process, reading and writing files
// (the output through a temporary file, synced, then renamed).
int RunBankfileTool(std::vector<std::string> args) {
  args.insert(args.begin(), BANKFILE_TOOL);
  return RunProgram(std::move(args));
}

void BM_BankfileToCsv(benchmark::State& state) {
  const fs::path out = Shared().dir / "Out.csv";
  for (auto _ : state) {
    if (RunBankfileTool({"to-csv", Shared().file.string(), "-o", out.string()}) != 0)
      state.SkipWithError("to-csv failed");
  }
}
BENCHMARK(BM_BankfileToCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_BankfileFromCsv(benchmark::State& state) {
  const fs::path out = Shared().dir / "Back.txt";
  for (auto _ : state) {
    if (RunBankfileTool({"from-csv", Shared().csv.string(), "-o", out.string()}) != 0)
      state.SkipWithError("from-csv failed");
  }
  if (fs::file_size(out) != fs::file_size(Shared().file))
    state.SkipWithError("from-csv wrote another size");
}
BENCHMARK(BM_BankfileFromCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// ---------------------------------------------------------------- model, 10M vs 1M

// Runs in a process of its own (ledger_bench --model FILE): a load and a
// sort by capital, each in memory the process touches for the first time,
// as a user's would. In a benchmark loop the same memory would be reused at
// one size and, freed for seconds between passes, handed back to the host
// at the other, which is no fair comparison. Prints "name value" lines.
int RunModel(const char* file) {
  MessageRecorder messages;
  // Wall time, and the processor time (user and system) of this process:
  // on a shared machine the second is what the program itself spent.
  const auto cpuMs = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  };
  const auto timed = [&](const char* name, const std::function<void()>& work) {
    const double cpuBefore = cpuMs();
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    std::printf("ms %s %.1f\ncpu %s %.1f\n", name, wall.count(), name, cpuMs() - cpuBefore);
  };
  BanksStorage storage(1);
  timed("load", [&] {
    if (!LoadFromFile(storage, file)) std::fprintf(stderr, "%s did not load\n", file);
  });
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const long loadFaults = usage.ru_minflt;
  timed("sort", [&] { storage.Sort(1); });
  std::printf("faults load %ld\nkb peak %ld\ncount banks %d\n", loadFaults, PeakKilobytes(),
              storage.Count());
  return 0;
}

// The best of a few runs at each size, alternating, as other work on the
// machine only ever adds time.
struct ModelFigures {
  std::map<std::string, double> small, large;
};

ModelFigures ModelInChildren(const char* self, int runs) {
  ModelFigures best;
  const auto keepBest = [](std::map<std::string, double>& into,
                           const std::map<std::string, double>& run) {
    for (const auto& [name, value] : run) {
      if (!into.count(name) || value < into[name]) into[name] = value;
    }
  };
  for (int i = 0; i < runs; ++i) {
    for (const bool large : {false, true}) {
      const fs::path& file = large ? Shared().file10m : Shared().file;
      keepBest(large ? best.large : best.small,
               InChild(std::string("'") + self + "' --model '" + file.string() + "'"));
    }
  }
  return best;
}

// ---------------------------------------------------------------- e2e

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Milliseconds of a fresh read of the file: into a new buffer from the
// allocator, or into fresh anonymous memory that asks for huge pages (the
// least that touching this much new memory costs on this machine). The
// median of five.
double FreshReadMs(const char* file, bool hugePages) {
  const auto size = static_cast<std::size_t>(fs::file_size(file));
  std::vector<double> times;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    bool ok = false;
    if (hugePages) {
      constexpr std::size_t kHuge = 2u << 20;
      const std::size_t mapped = (size + 2 * kHuge - 1) / kHuge * kHuge;
      void* map =
          ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (map == MAP_FAILED) return -1;
      char* aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(map) + kHuge - 1) &
                                              ~(kHuge - 1));
      ::madvise(aligned, mapped - (aligned - static_cast<char*>(map)), MADV_HUGEPAGE);
      ok = ReadWhole(file, aligned, size);
      benchmark::DoNotOptimize(aligned);
      ::munmap(map, mapped);
    } else {
      std::unique_ptr<char[]> bytes(new char[size]);
      ok = ReadWhole(file, bytes.get(), size);
      benchmark::DoNotOptimize(bytes.get());
    }
    if (!ok) return -1;
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Runs in a process of its own (ledger_bench --e2e FILE BANKS), so that its
// peak memory and page faults are the program's own. Prints "kind name
// value" lines.
int RunEndToEnd(const char* file, std::int32_t banks) {
  MessageRecorder messages;
  TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) std::fprintf(stderr, "window not exposed\n");
  auto edit = [&](const char* name) { return form.findChild<QLineEdit*>(name); };
  auto click = [&](const char* name, const char* label) {
    const auto start = std::chrono::steady_clock::now();
    QTest::mouseClick(form.findChild<QPushButton*>(name), Qt::LeftButton);
    QCoreApplication::processEvents();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("ms %s %.1f\npeak %s %ld\n", label, took.count(), label, PeakKilobytes());
  };
  const long startKb = PeakKilobytes();
  QTest::keyClicks(edit("Edit5"), "1");
  click("Button2", "Создать");
  edit("Edit6")->setText(QString::fromLocal8Bit(file));
  click("Button3", "Загрузить");
  std::printf("faults load %ld\n", MinorFaults());
  click("Button5", "Отсортировать_по_капиталу");
  click("Button6", "Наибольший_процент");
  click("Button8", "Вывести_все_банки");
  auto* grid = form.findChild<StringGrid*>("StringGrid1");
  const bool ok = form.Register() && form.Register()->Count() == banks &&
                  grid->RowCount() == banks + 1 && !grid->Cells(5, banks).empty() &&
                  messages.Messages().size() == 1;
  std::printf("kb start %ld\nkb peak %ld\nflag ok %d\n", startKb, PeakKilobytes(), ok ? 1 : 0);
  // After the peak is taken: the reads' buffers must not count in it.
  std::printf("ms bare_read %.1f\nms huge_read %.1f\n", FreshReadMs(file, false),
              FreshReadMs(file, true));
  if (!ok) {
    std::fprintf(stderr, "e2e: register %d, rows %d, messages %zu\n",
                 form.Register() ? form.Register()->Count() : -1, grid->RowCount(),
                 messages.Messages().size());
    for (const auto& [text, kind] : messages.Messages())
      std::fprintf(stderr, "e2e: message %s\n", text.c_str());
  }
  return ok ? 0 : 1;
}

using Figures = std::map<std::string, double>;

Figures EndToEndInChild(const char* self, const fs::path& file, std::int32_t banks) {
  const std::string command =
      std::string("'") + self + "' --e2e '" + file.string() + "' " + std::to_string(banks);
  return InChild(command);
}

// The better of two runs, figure by figure: this machine is shared, and a
// run slowed by other work says nothing about the program.
Figures BestOfTwo(const char* self, const fs::path& file, std::int32_t banks) {
  Figures best = EndToEndInChild(self, file, banks);
  const Figures second = EndToEndInChild(self, file, banks);
  for (const auto& [key, value] : second) {
    if (key == "exit" || key == "flag ok") {
      best[key] = key == "exit" ? std::max(best[key], value) : std::min(best[key], value);
    } else if (best.count(key)) {
      best[key] = std::min(best[key], value);
    }
  }
  return best;
}

bool EndToEndOk(const Figures& e2e) {
  return e2e.count("flag ok") && e2e.at("flag ok") == 1 && e2e.count("exit") && e2e.at("exit") == 0;
}

void PrintEndToEnd(const Figures& e2e, const char* what, double fileMb) {
  std::printf("\n== end to end, %s (own process, %.1f MB file, better of two runs)\n", what,
              fileMb);
  for (const char* command : {"Создать", "Загрузить", "Отсортировать_по_капиталу",
                              "Наибольший_процент", "Вывести_все_банки"}) {
    const auto it = e2e.find(std::string("ms ") + command);
    const auto peakAfter = e2e.find(std::string("peak ") + command);
    std::printf("  %s%*s %9.1f ms   peak so far %7.1f MB\n", command,
                static_cast<int>(30 - QString::fromUtf8(command).size()), "",
                it == e2e.end() ? -1.0 : it->second,
                peakAfter == e2e.end() ? -1.0 : peakAfter->second * 1024 / 1e6);
  }
  const auto start = e2e.find("kb start");
  if (start != e2e.end())
    std::printf("  window before the commands   %9.1f MB\n", start->second * 1024 / 1e6);
  if (!EndToEndOk(e2e)) std::printf("  end-to-end run FAILED\n");
}

double Figure(const Figures& e2e, const std::string& key) {
  const auto it = e2e.find(key);
  return it == e2e.end() ? -1 : it->second;
}

void PrintGoal(const char* what, double figure, double reference, double goal,
               const char* unit = "ms") {
  if (figure < 0 || reference <= 0) {
    std::printf("%-44s (not run)\n", what);
    return;
  }
  const double ratio = figure / reference;
  std::printf("%-44s %9.1f %s / %9.1f %s = %7.2f   goal <= %.0f: %s\n", what, figure, unit,
              reference, unit, ratio, goal, ratio <= goal ? "met" : "MISSED");
}

// ---------------------------------------------------------------- ratios

// Keeps each benchmark's time per iteration (seconds) for the ratios.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.iterations > 0 && run.run_type == Run::RT_Iteration) {
        seconds[Key(run.benchmark_name())] =
            run.real_accumulated_time / static_cast<double>(run.iterations);
        cpuSeconds[Key(run.benchmark_name())] =
            run.cpu_accumulated_time / static_cast<double>(run.iterations);
      }
    }
  }
  std::map<std::string, double> seconds;
  std::map<std::string, double> cpuSeconds;  // on a busy machine far below seconds

 private:
  // "BM_Add/1000000/min_time:3.000/real_time" is kept as "BM_Add/1000000".
  static std::string Key(const std::string& name) {
    std::string key;
    std::istringstream parts(name);
    for (std::string part; std::getline(parts, part, '/');) {
      if (part == "real_time" || part.find(':') != std::string::npos) continue;
      key += (key.empty() ? "" : "/") + part;
    }
    return key;
  }
};

void PrintRatio(const Collector& c, const char* what, const std::string& figure,
                const std::string& reference, double goal) {
  const auto f = c.seconds.find(figure), r = c.seconds.find(reference);
  if (f == c.seconds.end() || r == c.seconds.end()) {
    std::printf("%-44s (not run)\n", what);
    return;
  }
  const double ratio = f->second / r->second;
  std::printf("%-44s %9.1f ms / %9.1f ms = %7.2f", what, f->second * 1e3, r->second * 1e3, ratio);
  if (goal > 0) std::printf("   goal <= %.1f: %s", goal, ratio <= goal ? "met" : "MISSED");
  std::printf("\n");
}

}  // namespace

// The windows' journals go to a folder of the run, which the benchmark's
// children share, never to the user's state folder.
struct BenchState {
  BenchState() {
    if (std::getenv("LEDGER_BENCH_STATE")) return;
    std::string pattern = (fs::temp_directory_path() / "ledger_bench_state_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    dir = pattern;
    ::setenv("XDG_STATE_HOME", pattern.c_str(), 1);
    ::setenv("LEDGER_BENCH_STATE", pattern.c_str(), 1);
  }
  ~BenchState() {
    std::error_code ignored;
    if (!dir.empty()) fs::remove_all(dir, ignored);
  }
  fs::path dir;
};

int main(int argc, char** argv) {
  const BenchState state;
  if (argc == 3 && std::strcmp(argv[1], "--model") == 0) return RunModel(argv[2]);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "--e2e") == 0)
    return RunEndToEnd(argv[2], static_cast<std::int32_t>(std::atol(argv[3])));
  if (argc == 4 && std::strcmp(argv[1], "--column-sort") == 0)
    return RunColumnSortWindow(argv[2], static_cast<std::int32_t>(std::atol(argv[3])));
  // The sort by a column's title and its references alone, for a file
  // written with --write.
  if (argc == 4 && std::strcmp(argv[1], "--column-sort-figures") == 0)
    return RunColumnSortFigures(argv[0], argv[2], static_cast<std::int32_t>(std::atol(argv[3])));
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--edits") == 0)
    return RunEditFigures(static_cast<std::int32_t>(std::atol(argv[2])),
                          argc == 4 ? argv[3] : nullptr);
  if (argc == 4 && std::strcmp(argv[1], "--gaps") == 0)
    return RunEventGaps(argv[2], static_cast<std::int32_t>(std::atol(argv[3])));
  if (argc == 4 && std::strcmp(argv[1], "--save") == 0)
    return RunSaveBench(argv[2], static_cast<std::int32_t>(std::atol(argv[3])));
  if (argc == 4 && std::strcmp(argv[1], "--tools") == 0) return RunToolsBench(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "--books") == 0)
    return RunBooksWindow(argv[2], static_cast<std::int32_t>(std::atol(argv[3])));
  if (argc == 2 && std::strcmp(argv[1], "--books-figures") == 0) {
    // The workbook figures alone, at a million banks.
    const fs::path dir = fs::temp_directory_path() / ("ledger_books_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    WriteBenchFile(dir / "Banks.txt", kMillion);
    const int status = RunBooksFigures(argv[0], (dir / "Banks.txt").c_str(), kMillion);
    fs::remove_all(dir);
    return status;
  }
  // The bench's file alone, for profiling a run of --e2e by hand.
  if (argc == 4 && std::strcmp(argv[1], "--write") == 0) {
    WriteBenchFile(argv[2], static_cast<std::int32_t>(std::atol(argv[3])));
    return 0;
  }

  Data& data = Shared();
  data.dir = fs::temp_directory_path() / ("ledger_bench_" + std::to_string(::getpid()));
  fs::create_directories(data.dir);
  data.file = data.dir / "Banks.txt";
  std::fprintf(stderr, "writing %d records to %s\n", kMillion, data.file.c_str());
  WriteBenchFile(data.file, kMillion);
  // LEDGER_BENCH_QUICK: the benchmarks of a million banks alone, without
  // the runs at ten million and more.
  const bool quick = std::getenv("LEDGER_BENCH_QUICK") != nullptr;
  data.file10m = data.dir / "Banks10m.txt";
  if (!quick) {
    std::fprintf(stderr, "writing %d records to %s\n", kTenMillion, data.file10m.c_str());
    WriteBenchFile(data.file10m, kTenMillion);
  }
  data.loaded = std::make_unique<BanksStorage>(0);
  // Also brings the file into the page cache.
  if (!LoadFromFile(*data.loaded, data.file))
    std::fprintf(stderr, "cannot load %s\n", data.file.c_str());
  for (std::int32_t i = 0; i < data.loaded->Count(); ++i)
    data.capitals.push_back(data.loaded->Item(i).GetCapital());
  {
    data.csv = data.dir / "In.csv";
    std::string csv;
    BankFileToCsv(ReadFileBytes(data.file), csv);
    WriteFileReplacing(data.csv, csv);
  }

  benchmark::Initialize(&argc, argv);
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  if (quick) {
    std::printf("\n== ratios (same run)\n");
    PrintRatio(collector, "window: Загрузить CSV / bank file", "BM_WindowLoadCsv",
               "BM_WindowLoadBankFile", 2.5);
    PrintRatio(collector, "load: LoadFromCsvFile / LoadFromFile", "BM_LoadFromCsvFile",
               "BM_LoadFromFile", 0);
    PrintRatio(collector, "bankfile to-csv / LoadFromFile", "BM_BankfileToCsv", "BM_LoadFromFile",
               0);
    PrintRatio(collector, "bankfile from-csv / LoadFromFile", "BM_BankfileFromCsv",
               "BM_LoadFromFile", 0);
    fs::remove_all(data.dir);
    benchmark::Shutdown();
    return 0;
  }

  const Figures e2e = BestOfTwo(argv[0], data.file, kMillion);
  const ModelFigures model = ModelInChildren(argv[0], 3);
  const double file10mMb = static_cast<double>(fs::file_size(data.file10m)) / 1e6;
  const double fileMb = static_cast<double>(fs::file_size(data.file)) / 1e6;
  const Figures e2e10 = BestOfTwo(argv[0], data.file10m, kTenMillion);
  const auto gapsOf = [&](const fs::path& file, std::int32_t banks) {
    return InChild(std::string("'") + argv[0] + "' --gaps '" + file.string() + "' " +
                   std::to_string(banks));
  };
  const Figures gaps10 = gapsOf(data.file10m, kTenMillion);
  const Figures save10 = InChild(std::string("'") + argv[0] + "' --save '" + data.file10m.string() +
                                 "' " + std::to_string(kTenMillion));
  // The tool as it was before, built apart, when named.
  Figures tools10;
  if (const char* old = std::getenv("LEDGER_BENCH_OLD_BANKFILE"))
    tools10 = InChild(std::string("'") + argv[0] + "' --tools '" + data.file10m.string() + "' '" +
                      old + "'");
  const int columnSort = RunColumnSortFigures(argv[0], data.file10m.string(), kTenMillion);
  fs::remove(data.file10m);
  const fs::path fileGaps = data.dir / "BanksGaps.txt";
  std::fprintf(stderr, "writing %d records to %s\n", kGapsBanks, fileGaps.c_str());
  WriteBenchFile(fileGaps, kGapsBanks);
  const Figures gaps24 = gapsOf(fileGaps, kGapsBanks);
  fs::remove(fileGaps);
  const int books = RunBooksFigures(argv[0], data.file.c_str(), kMillion);
  fs::remove_all(data.dir);

  std::printf("\n== ratios (same run)\n");
  PrintRatio(collector, "load: LoadFromFile / bare read", "BM_LoadFromFile", "BM_BareRead", 3);
  PrintRatio(collector, "sort 1M: Sort(1) / std::stable_sort ints", "BM_SortByCapital/1000000",
             "BM_StableSortInts/1000000", 3);
  PrintRatio(collector, "bare read: fresh buffer / huge pages", "BM_BareRead",
             "BM_BareReadHugePages", 0);
  PrintRatio(collector, "load: LoadFromFile / bare read, huge pages", "BM_LoadFromFile",
             "BM_BareReadHugePages", 0);
  PrintRatio(collector, "sort 20k: plain exchange sort / Sort(1)", "BM_ExchangeSort/20000",
             "BM_SortByCapital/20000", 0);
  PrintRatio(collector, "add: 2M Add / 1M Add", "BM_Add/2000000", "BM_Add/1000000", 2.3);
  PrintRatio(collector, "display: Show_Grid1 / ItemText rows", "BM_ShowGrid1", "BM_ItemTexts", 3);
  PrintRatio(collector, "copy: Ctrl+C of 1M rows / ItemText rows", "BM_CopyRows", "BM_ItemTexts",
             0);
  if (const auto copy = collector.seconds.find("BM_CopyRows"); copy != collector.seconds.end())
    std::printf("%-44s %9.1f ms (cpu %.1f ms)   goal <= 1000 ms: %s\n",
                "copy: Ctrl+C of 1M rows, window busy", copy->second * 1e3,
                collector.cpuSeconds["BM_CopyRows"] * 1e3, copy->second <= 1 ? "met" : "MISSED");
  PrintRatio(collector, "bankfile to-csv / LoadFromFile", "BM_BankfileToCsv", "BM_LoadFromFile", 3);
  PrintRatio(collector, "bankfile from-csv / LoadFromFile", "BM_BankfileFromCsv", "BM_LoadFromFile",
             3);
  PrintRatio(collector, "load: LoadFromCsvFile / LoadFromFile", "BM_LoadFromCsvFile",
             "BM_LoadFromFile", 8);
  PrintRatio(collector, "window: Загрузить CSV / bank file", "BM_WindowLoadCsv",
             "BM_WindowLoadBankFile", 2.5);

  std::printf("\n== model, 10M vs 1M banks (own processes, best of 3 each)\n");
  const auto modelRatio = [&](const char* what, const std::string& key, double goal) {
    const auto s = model.small.find(key), l = model.large.find(key);
    if (s == model.small.end() || l == model.large.end()) {
      std::printf("%-44s (failed)\n", what);
      return;
    }
    const double ratio = l->second / s->second;
    std::printf("%-44s %9.1f ms / %9.1f ms = %7.2f", what, l->second, s->second, ratio);
    if (goal > 0) std::printf("   goal <= %.1f: %s", goal, ratio <= goal ? "met" : "MISSED");
    std::printf("\n");
  };
  modelRatio("load: LoadFromFile 10M / 1M, processor", "cpu load", 11);
  modelRatio("sort: Sort(1) 10M / 1M, processor", "cpu sort", 12);
  modelRatio("load: LoadFromFile 10M / 1M, wall", "ms load", 0);
  modelRatio("sort: Sort(1) 10M / 1M, wall", "ms sort", 0);
  if (model.small.count("faults load") && model.large.count("kb peak") &&
      model.small.count("kb peak")) {
    std::printf("  minor faults of the 1M load (whole process so far)  %.0f\n",
                model.small.at("faults load"));
    std::printf(
        "  peak memory, load and sort: 1M %.1f MB = %.2f x file, 10M %.1f MB = %.2f x file\n",
        model.small.at("kb peak") * 1024 / 1e6, model.small.at("kb peak") * 1024 / 1e6 / fileMb,
        model.large.at("kb peak") * 1024 / 1e6, model.large.at("kb peak") * 1024 / 1e6 / file10mMb);
  }

  PrintEndToEnd(e2e, "1,000,000 banks", fileMb);
  PrintEndToEnd(e2e10, "10,000,000 banks", file10mMb);

  std::printf("\n== end-to-end ratios\n");
  PrintGoal("\"Загрузить\" 10M / 1M", Figure(e2e10, "ms Загрузить"), Figure(e2e, "ms Загрузить"),
            11);
  PrintGoal("\"Отсортировать по капиталу\" 10M / 1M", Figure(e2e10, "ms Отсортировать_по_капиталу"),
            Figure(e2e, "ms Отсортировать_по_капиталу"), 12);
  PrintGoal("\"Загрузить\" 1M / fresh read()", Figure(e2e, "ms Загрузить"),
            Figure(e2e, "ms bare_read"), 3);
  PrintGoal("\"Загрузить\" 1M / fresh huge-page read()", Figure(e2e, "ms Загрузить"),
            Figure(e2e, "ms huge_read"), 10);
  const double faults = Figure(e2e, "faults load");
  std::printf("%-44s %9.0f   goal <= 20000: %s\n", "minor faults: start, create, load 1M", faults,
              faults >= 0 && faults <= 20000 ? "met" : "MISSED");
  PrintGoal("peak memory 1M / file", Figure(e2e, "kb peak") * 1024 / 1e6, fileMb, 3, "MB");
  PrintGoal("peak memory 10M / file", Figure(e2e10, "kb peak") * 1024 / 1e6, file10mMb, 3, "MB");

  PrintEventGaps(gaps10, "10,000,000 banks");
  PrintSaveAndTools(save10, tools10);
  PrintEventGaps(gaps24, "24,000,000 banks");

  const bool e2eOk = EndToEndOk(e2e) && EndToEndOk(e2e10) && EndToEndOk(gaps10) &&
                     EndToEndOk(gaps24) && columnSort == 0 && books == 0;
  benchmark::Shutdown();
  return e2eOk ? 0 : 1;
}
