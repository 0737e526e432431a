// journal_bench: what the journal adds to each kind of step at ten million
// banks, against the same step without it, in one run, and a recovery of
// ten million banks with 100 steps against "Загрузить" of its base plus the
// steps' own times. The journal's folder is a temporary one on the same
// disk as the user's state folder would be ($TMPDIR, else /var/tmp).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AnyRegisterFile.h"
#include "BankFileWriter.h"
#include "ColumnSort.h"
#include "FileBytes.h"
#include "History.h"
#include "Journal.h"
#include "JournalReplay.h"
#include "PlausibleBanks.h"
#include "Progress.h"
#include "RegisterSteps.h"
#include "Storage.h"

namespace fs = std::filesystem;

namespace {

std::int32_t Banks() {
  const char* n = std::getenv("LEDGER_JOURNAL_BANKS");
  return n ? static_cast<std::int32_t>(std::atol(n)) : 10'000'000;
}

void WriteBankFile(const fs::path& file, std::int32_t records) {
  PlausibleBanks banks;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (std::int32_t done = 0; done < records; done += 10'000) {
    std::vector<BankRecord> chunk;
    for (std::int32_t i = done; i < std::min(records, done + 10'000); ++i) {
      const bank_record::Fields bank = banks.Next();
      chunk.emplace_back(bank.Name, bank.Address, bank.Status, bank.Percent, bank.Capital);
    }
    const std::string bytes = BankFileBytes(chunk);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

struct Shared {
  fs::path dir;
  fs::path file;
  std::unique_ptr<BanksStorage> banks;
  std::unique_ptr<History> history;
  std::unique_ptr<Journal> journal;
  std::map<std::string, double> seconds;  // mean per figure
};

Shared& Data() {
  static Shared data;
  return data;
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Does the step as the window does, without the journal and then with it,
// each undone untimed so the register stays the same: both halves of a
// pair see the same memory and caches. `pushed`: the step comes done (a
// column sort), to be kept. A first pair warms up, untimed.
template <class Make>
void Step(benchmark::State& state, const std::string& name, Make make, bool pushed = false) {
  Shared& data = Data();
  const auto once = [&](bool journal) {
    const double start = Now();
    std::unique_ptr<HistoryStep> step = make(*data.banks);
    const HistoryStep* kept = step.get();
    bool done = true;
    if (pushed)
      data.history->Push(std::move(step));
    else
      done = data.history->Do(std::move(step));
    if (done && journal) data.journal->Done(*kept);
    const double took = Now() - start;
    data.history->Undo();
    if (journal) data.journal->Undone();
    return took;
  };
  once(false);
  once(true);
  double bare = 0, with = 0;
  for (auto _ : state) {
    const double b = once(false);
    const double w = once(true);
    bare += b;
    with += w;
    state.SetIterationTime(w);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["bare_ms"] = bare / n * 1e3;
  data.seconds[name + "/bare"] = bare / n;
  data.seconds[name + "/journal"] = with / n;
}

void BM_AddBank(benchmark::State& state) {
  Step(state, "add", [](BanksStorage& banks) {
    return AddBankStep(banks, "Новый банк", "ул. Садовая, 1", "частный", 5, 100);
  });
}
void BM_ChangeBank(benchmark::State& state) {
  Step(state, "change", [](BanksStorage& banks) {
    return ChangeBankStep(banks, banks.Count() / 2, "Изменённый", "пр. Мира, 2", "частный", 7, 70);
  });
}
void BM_RemoveBank(benchmark::State& state) {
  Step(state, "remove one",
       [](BanksStorage& banks) { return RemoveBanksStep(banks, {banks.Count() / 2}); });
}
void BM_RemoveMillion(benchmark::State& state) {
  Step(state, "remove a million",
       [](BanksStorage& banks) { return RemoveBankRunStep(banks, banks.Count() / 4, 1'000'000); });
}
void BM_SortByCapital(benchmark::State& state) {
  Step(state, "sort by capital", [](BanksStorage& banks) { return SortStep(banks, 1); });
}
// The column sort: its order made and put in, then kept, as the command does.
void BM_ColumnSortByName(benchmark::State& state) {
  Step(
      state, "sort by name",
      [](BanksStorage& banks) {
        PageArray<BanksStorage::Entry> room;
        PackedOrder order = ColumnOrder(banks, SortColumn::Name, false, nullptr, &room);
        banks.Reorder(order, nullptr, std::move(room));
        return ReorderStep(banks, "сортировка", std::move(order), ColumnSorted{0, false});
      },
      true);
}

// The time is the step's with the journal; bare_ms, without.
#define STEP_BENCHMARK(f, n) \
  BENCHMARK(f)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(n)
STEP_BENCHMARK(BM_AddBank, 200);
STEP_BENCHMARK(BM_ChangeBank, 200);
STEP_BENCHMARK(BM_RemoveBank, 50);
STEP_BENCHMARK(BM_RemoveMillion, 10);
STEP_BENCHMARK(BM_SortByCapital, 10);
STEP_BENCHMARK(BM_ColumnSortByName, 10);

// The longest time between two reports of a long work, its start and its
// end included: what the window would go without events.
class GapProgress final : public Progress {
 public:
  bool Report(std::int64_t, std::int64_t) override {
    Mark();
    return true;
  }
  void Advance(std::int64_t, std::int64_t) override { Mark(); }
  void Mark() {
    const double now = Now();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
  }
  double Longest() const { return longest_; }

 private:
  double last_ = Now();
  double longest_ = 0;
};

// The snapshot of the register, under reports as under the window's
// progress dialog.
void BM_Snapshot(benchmark::State& state) {
  Shared& data = Data();
  double longest = 0;
  for (auto _ : state) {
    Journal journal(data.dir / "snapshot");
    journal.Created(1);
    std::unique_ptr<HistoryStep> step = AddBankStep(*data.banks, "Новый", "адрес", "статус", 1, 1);
    const HistoryStep* kept = step.get();
    data.history->Do(std::move(step));
    journal.Done(*kept);
    const double start = Now();
    GapProgress progress;
    journal.Snapshot(*data.banks, &progress);
    progress.Mark();
    state.SetIterationTime(Now() - start);
    longest = std::max(longest, progress.Longest());
    data.history->Undo();
  }
  data.seconds["snapshot gap"] = longest;
  state.counters["longest_gap_ms"] = longest * 1e3;
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// 100 steps of every kind over the loaded file, journalled; their own
// times summed; then the journal replayed, against a load of the file.
void BM_Recovery(benchmark::State& state) {
  Shared& data = Data();
  data.history.reset();
  data.journal.reset();
  data.banks.reset();
  const fs::path state_dir = data.dir / "recovery";
  for (auto _ : state) {
    state.PauseTiming();
    double steps = 0;
    std::vector<journal::Record> records;
    {
      BanksStorage banks(1);
      banks.KeepTexts();
      History history;
      Journal log(state_dir);
      log.Created(1);
      const auto timed = [&](auto&& run) {
        const double start = Now();
        run();
        steps += Now() - start;
      };
      {
        BanksStorage loaded(0);
        if (!LoadAnyRegisterFile(loaded, data.file)) std::abort();
        loaded.KeepTexts();
        BanksStorage before = std::move(banks);
        banks = std::move(loaded);
        std::unique_ptr<HistoryStep> load = LoadStep(banks, std::move(before), data.file);
        const HistoryStep& kept = *load;
        history.Push(std::move(load));
        log.Done(kept);
      }
      for (int i = 0; i < 100; ++i) {
        std::unique_ptr<HistoryStep> step;
        const std::int32_t n = banks.Count();
        switch (i % 10) {
          case 0:
            step = SortStep(banks, static_cast<std::uint8_t>(i / 10 % 2));
            break;
          case 1:
            step = RemoveBankRunStep(banks, n / 3, 1000);
            break;
          case 2:
          case 3:
            step = ChangeBankStep(banks, (i * 7919) % n, "Изменённый", "адрес", "статус", i, i);
            break;
          default:
            step = AddBankStep(banks, "Новый", "адрес", "статус", i, i * 10);
        }
        const HistoryStep* kept = step.get();
        timed([&] { history.Do(std::move(step)); });
        log.Done(*kept);
      }
      records = journal::ReadJournal(ReadFileBytes(log.File())).Records;
    }
    double load = 0;
    {
      const double start = Now();
      BanksStorage loaded(0);
      if (!LoadAnyRegisterFile(loaded, data.file)) std::abort();
      load = Now() - start;
    }
    state.ResumeTiming();
    const double start = Now();
    journal::Replayed replayed = journal::Replay(records, LoadAnyRegisterFile, state_dir / "files");
    const double took = Now() - start;
    if (replayed.What != journal::Replayed::Outcome::Done) std::abort();
    state.SetIterationTime(took);
    data.seconds["recovery"] += took / 3;
    data.seconds["load plus steps"] += (load + steps) / 3;
    data.seconds["steps"] += steps / 3;
    fs::remove_all(state_dir);
  }
}
// Three rounds, their means compared.
BENCHMARK(BM_Recovery)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  Shared& data = Data();
  const char* tmp = std::getenv("TMPDIR");
  data.dir =
      fs::path(tmp ? tmp : "/var/tmp") / ("ledger_journal_bench_" + std::to_string(::getpid()));
  fs::create_directories(data.dir);
  data.file = data.dir / "Banks.txt";
  const std::int32_t n = Banks();
  std::fprintf(stderr, "writing %d records to %s\n", n, data.file.c_str());
  WriteBankFile(data.file, n);
  data.banks = std::make_unique<BanksStorage>(0);
  if (!LoadAnyRegisterFile(*data.banks, data.file)) return 1;
  data.banks->KeepTexts();
  data.history = std::make_unique<History>();
  data.journal = std::make_unique<Journal>(data.dir / "state");
  data.journal->Created(1);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\n%d banks; the journal's cost, each step's mean with it and without:\n", n);
  for (const char* step :
       {"add", "change", "remove one", "remove a million", "sort by capital", "sort by name"}) {
    const auto with = data.seconds.find(std::string(step) + "/journal");
    const auto bare = data.seconds.find(std::string(step) + "/bare");
    if (with == data.seconds.end() || bare == data.seconds.end()) continue;
    std::printf("%-18s %10.3f ms / %10.3f ms = %5.2f, %+8.3f ms\n", step, with->second * 1e3,
                bare->second * 1e3, with->second / bare->second,
                (with->second - bare->second) * 1e3);
  }
  if (data.seconds.count("snapshot gap"))
    std::printf("snapshot: longest time without a report %.1f ms (goal <= 100)\n",
                data.seconds["snapshot gap"] * 1e3);
  if (data.seconds.count("recovery"))
    std::printf("recovery of 100 steps %10.1f ms / load %.1f ms + steps %.1f ms = %5.2f\n",
                data.seconds["recovery"] * 1e3,
                (data.seconds["load plus steps"] - data.seconds["steps"]) * 1e3,
                data.seconds["steps"] * 1e3,
                data.seconds["recovery"] / data.seconds["load plus steps"]);
  data.history.reset();
  data.journal.reset();
  fs::remove_all(data.dir);
  return 0;
}
