// ledger_paste_bench: "Вставить" of 100,000 rows copied from a spreadsheet
// (tab-separated, Windows line ends, a header, as LibreOffice Calc puts them
// on the clipboard) beside "Загрузить" of the same rows as a CSV file, in
// the same run: the paste's reading and checking, the banks made and the
// step done, against the whole load.
//   ledger_paste_bench [ROWS]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "AnyRegisterFile.h"
#include "BankFields.h"
#include "History.h"
#include "MessageBox.h"
#include "PastedBanks.h"
#include "RegisterSteps.h"
#include "Storage.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The same rows with either separator.
std::string Rows(int count, char separator) {
  static const char* const names[] = {"альфа", "вега", "звезда", "центральный", "восток"};
  static const char* const statuses[] = {"частный", "государственный", "акционерный"};
  std::mt19937 random(7);
  std::uniform_int_distribution<std::int32_t> percent(0, 30);
  std::uniform_int_distribution<std::int32_t> capital(0, 2'000'000'000);
  std::string out;
  for (const std::string_view title : bank_fields::kTitles) {
    out += title;
    out += separator;
  }
  out.back() = '\r';
  out += '\n';
  for (int i = 0; i < count; ++i) {
    out += names[i % 5] + std::string(" ") + std::to_string(i % 1000);
    out += separator + std::string("ул. Садовая ") + std::to_string(i % 200);
    out += separator + std::string(statuses[i % 3]);
    out += separator + std::to_string(percent(random));
    out += separator + std::to_string(capital(random));
    out += "\r\n";
  }
  return out;
}

double Paste(const std::string& clipboard, BanksStorage& storage) {
  const auto start = Clock::now();
  PastedRegister pasted = ReadPastedRegister(clipboard);
  History history;
  history.Do(AddBanksStep(storage, std::move(pasted.Banks)));
  const double ms = MsSince(start);
  if (!pasted.Problems.Empty() || storage.Count() == 0) std::fprintf(stderr, "paste failed\n");
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 100'000;
  SetMessageBoxHandler(
      [](const std::string& text, MessageKind) { std::fprintf(stderr, "%s\n", text.c_str()); });
  const std::string clipboard = Rows(rows, '\t');
  const auto csv = std::filesystem::temp_directory_path() /
                   ("paste-bench-" + std::to_string(::getpid()) + ".csv");
  std::ofstream(csv, std::ios::binary) << Rows(rows, ',');
  double paste = 1e300, load = 1e300;
  for (int run = 0; run < 5; ++run) {
    BanksStorage pasted(0), loaded(0);
    paste = std::min(paste, Paste(clipboard, pasted));
    const auto start = Clock::now();
    if (!LoadAnyRegisterFile(loaded, csv)) std::fprintf(stderr, "load failed\n");
    load = std::min(load, MsSince(start));
  }
  std::filesystem::remove(csv);
  std::printf("rows %d\nms paste %.1f\nms load_csv %.1f\nratio %.2f\n", rows, paste, load,
              paste / load);
  return 0;
}
