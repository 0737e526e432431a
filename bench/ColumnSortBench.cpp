/*
 * Measures a sort by a column's title in a live window and sets it against sort(1) and pandas on
 * the same banks. RunColumnSortFigures starts the program again with --column-sort; the window run
 * prints its figures as lines, which ReadFigures turns into a map. The parent finds them by the
 * labels the child printed, so a label changed on one side has to change on the other. A figure
 * that is missing reads as -1, and a reference that failed keeps its goal from being judged.
 */
#include "ColumnSortBench.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "BankFileToCsv.h"
#include "Banks_main.h"
#include "ChildProcess.h"
#include "FileBytes.h"
#include "MessageRecorder.h"
#include "Storage.h"
#include "StringGrid.h"

namespace fs = std::filesystem;

namespace {

// A field of /proc/self/status in kB (VmRSS, VmHWM).
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  // The colon keeps the key from matching a longer field name that begins the same. atol then
  // skips the blanks and stops before "kB".
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  return -1;
}

// Starts the peak (VmHWM) again from the present memory.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Includes the shell's own start. A failed command gives -1, which goal() below shows as "not run"
// instead of taking it for a very fast one.
double TimedShellMs(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  return status == 0 ? MsSince(start) : -1;
}

}  // namespace

int RunColumnSortWindow(const char* file, std::int32_t banks) {
  MessageRecorder messages;
  TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) std::fprintf(stderr, "window not exposed\n");
  auto* grid = form.findChild<StringGrid*>("StringGrid1");
  // Memory is counted from here on, so what the window itself takes stays out of the register's
  // figures.
  const long startKb = StatusKb("VmRSS");
  // Creates a register for one bank before the file is loaded; this gives the single message that
  // the check at the end allows.
  form.findChild<QLineEdit*>("Edit5")->setText("1");
  QTest::mouseClick(form.findChild<QPushButton*>("Button2"), Qt::LeftButton);
  form.findChild<QLineEdit*>("Edit6")->setText(QString::fromLocal8Bit(file));
  QTest::mouseClick(form.findChild<QPushButton*>("Button3"), Qt::LeftButton);
  QCoreApplication::processEvents();
  const long registerKb = StatusKb("VmRSS") - startKb;
  std::printf("kb register %ld\n", registerKb);
  const QPoint title = grid->CellRect(1, 0).center();
  // Runs one step and prints its time, its peak and the memory before it, both above startKb.
  // Without the reset the peak of the load or of an earlier step would be reported. The events are
  // processed inside the timing, so the work a click leaves queued, such as repainting, is counted
  // too.
  const auto timed = [&](const char* label, auto&& command) {
    ResetPeak();
    const long beforeKb = StatusKb("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    command();
    QCoreApplication::processEvents();
    std::printf("ms %s %.1f\nkb peak_%s %ld\nkb before_%s %ld\n", label, MsSince(start), label,
                StatusKb("VmHWM") - startKb, label, beforeKb - startKb);
    std::fflush(stdout);
  };
  timed("name_file_order", [&] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, title); });
  // Kept for the check below: the second name sort starts from another order of banks but has to
  // bring the same name to the top.
  const std::string first = grid->Cells(1, 1);
  timed("capital",
        [&] { QTest::mouseClick(form.findChild<QPushButton*>("Button5"), Qt::LeftButton); });
  // The arrow went with the capital sort: ascending again.
  timed("name_spread", [&] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, title); });
  const bool ok = form.Register() && form.Register()->Count() == banks &&
                  grid->Cells(1, 1) == first && grid->SortIndicatorCol() == 1 &&
                  messages.Messages().size() == 1;  // "Был создан массив …" alone
  std::printf("flag ok %d\n", ok ? 1 : 0);
  if (!ok)
    std::fprintf(stderr, "column sort: %d banks, first %s then %s, arrow %d, %zu messages\n",
                 form.Register() ? form.Register()->Count() : -1, first.c_str(),
                 grid->Cells(1, 1).c_str(), grid->SortIndicatorCol(), messages.Messages().size());
  return ok ? 0 : 1;
}

int RunColumnSortFigures(const char* self, const std::string& file, std::int32_t banks) {
  const std::map<std::string, double> window = ReadFigures(popen(
      ("'" + std::string(self) + "' --column-sort '" + file + "' " + std::to_string(banks)).c_str(),
      "r"));
  const auto get = [&](const std::string& key) {
    const auto it = window.find(key);
    return it == window.end() ? -1.0 : it->second;
  };
  // The same banks as CSV, as `bankfile to-csv` writes them.
  const fs::path csv = fs::path(file).replace_extension(".csv");
  {
    // The text is freed at the end of this block, so this process does not hold it while the other
    // sorts are timed.
    std::string text;
    BankFileToCsv(ReadFileBytes(file), text);
    WriteFileReplacing(csv, text);
  }
  // -s turns off sort's last comparison of whole lines, so only the first field counts and equal
  // names keep their order. Reading the file is part of this time.
  const double sortRu =
      TimedShellMs("LC_ALL=ru_RU.UTF-8 sort -s -t, -k1,1 '" + csv.string() + "' > /dev/null");
  const double sortBytes =
      TimedShellMs("LC_ALL=C sort -s -t, -k1,1 '" + csv.string() + "' > /dev/null");
  double pandas = -1;
  // The script's clock covers sort_values alone; starting Python and reading the CSV stay out of
  // the figure.
  if (FILE* p = popen(("/usr/bin/python3 -c \"import sys,time,pandas as pd\n"
                       "df = pd.read_csv(sys.argv[1])\n"
                       "t = time.perf_counter()\n"
                       "df.sort_values('Название', kind='stable')\n"
                       "print('ms pandas', (time.perf_counter() - t) * 1000)\" '" +
                       csv.string() + "' 2>/dev/null")
                          .c_str(),
                      "r")) {
    const auto figures = ReadFigures(p);
    // ReadFigures has closed the pipe and stored its status under "exit". A missing pandas makes
    // the script fail, and the figure stays -1.
    if (figures.count("ms pandas") && figures.at("exit") == 0) pandas = figures.at("ms pandas");
  }
  fs::remove(csv);

  const double nameMs = std::max(get("ms name_file_order"), get("ms name_spread"));
  std::printf("\n== sort by a column's title, %d banks (window, own process)\n", banks);
  std::printf("  \"Название\" on the file's order          %9.1f ms\n", get("ms name_file_order"));
  std::printf("  \"Отсортировать по капиталу\"             %9.1f ms\n", get("ms capital"));
  std::printf("  \"Название\" after the capital sort       %9.1f ms\n", get("ms name_spread"));
  std::printf("  sort -s -t, -k1,1 of the CSV, ru_RU.UTF-8 %9.1f ms (LC_ALL=C: %.1f ms)\n", sortRu,
              sortBytes);
  if (pandas >= 0)
    std::printf("  pandas sort_values(\"Название\", kind=\"stable\") %9.1f ms\n", pandas);
  else
    std::printf("  pandas: not available (python3-pandas)\n");
  // Compares a ratio with its limit: 400 ms against a reference of 10000 ms gives 0.040, which
  // meets 0.05. A reference of 0 or less is refused before the division.
  const auto goal = [](const char* what, double figure, double reference, double goal) {
    if (figure < 0 || reference <= 0) {
      std::printf("  %-46s (not run)\n", what);
      return;
    }
    std::printf("  %-46s %9.3f   goal <= %.2f: %s\n", what, figure / reference, goal,
                figure / reference <= goal ? "met" : "MISSED");
  };
  goal("name sort (slower of the two) / sort(1)", nameMs, sortRu, 0.05);
  goal("name sort / pandas", nameMs, pandas, 0.1);
  goal("name sort / \"Отсортировать по капиталу\"", nameMs, get("ms capital"), 4);
  const double registerKb = get("kb register");
  const double peakKb = std::max(get("kb peak_name_file_order"), get("kb peak_name_spread"));
  // From kB of 1024 bytes to MB of a million: 500000 kB is printed as 512.0 MB.
  std::printf("  register after the load %.1f MB; peak during a name sort %.1f MB\n",
              registerKb * 1024 / 1e6, peakKb * 1024 / 1e6);
  goal("peak memory of the name sort / register", peakKb, registerKb, 1.5);
  std::printf("  (memory counted above the window's before the load)%s\n",
              get("flag ok") == 1 ? "" : "  run FAILED");
  return get("flag ok") == 1 ? 0 : 1;
}
