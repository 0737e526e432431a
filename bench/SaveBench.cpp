/*
 * Times saves made through the real form and conversions made by two command-line tools, and
 * prints the figures as "ms", "cpu", "mb" and "flag" lines. The save run sets a synced disk copy
 * beside each save; the tools run sets the old tool beside the new one in the same round. The
 * summary looks figures up in maps by the words those lines start with, such as "ms save_csv_0",
 * so a label changed in a run must be changed in the summary too.
 */
#include "SaveBench.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Banks_main.h"
#include "ChildProcess.h"
#include "MessageRecorder.h"
#include "SaveFileDialog.h"
#include "Storage.h"
#include "StringGrid.h"

namespace fs = std::filesystem;

namespace {

// User and system time are added: 1 s and 250,000 µs in total give 1250 ms. For RUSAGE_CHILDREN
// the kernel counts only children that have ended and been waited for.
double CpuMs(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Processor time of this process (or of its children) during the work,
// printed beside the wall time: on a busy machine the wall time also
// counts the other work.
double CpuOf(int who, const std::function<void()>& work) {
  // The counter runs from the start of the process, so only the difference belongs to the work.
  const double before = CpuMs(who);
  work();
  return CpuMs(who) - before;
}

double Ms(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The disk's own time for a file of that size: a copy synced at the end.
double DdMs(const fs::path& from) {
  const fs::path copy = from.string() + ".dd";
  const double ms = Ms([&] {
    // conv=fsync makes dd flush the data before it exits; without it the time would mostly be that
    // of filling the page cache. The copy lies beside its source, so both use the same folder's
    // disk.
    if (RunProgram({"dd", "if=" + from.string(), "of=" + copy.string(), "bs=1M", "conv=fsync",
                    "status=none"}) != 0)
      std::fprintf(stderr, "dd failed\n");
  });
  fs::remove(copy);
  return ms;
}

}  // namespace

// Drives the form by its widgets' object names and finds the action by its exact text, so renaming
// either breaks the benchmark. Gives nullptr when no action has that text.
QAction* LoadSortedForSaving(TForm1& form, const char* file) {
  form.findChild<QLineEdit*>("Edit5")->setText("1");
  QTest::mouseClick(form.findChild<QPushButton*>("Button2"), Qt::LeftButton);
  form.findChild<QLineEdit*>("Edit6")->setText(QString::fromLocal8Bit(file));
  QTest::mouseClick(form.findChild<QPushButton*>("Button3"), Qt::LeftButton);
  // Sorted, as a user saves: the texts are then read far from their order
  // in memory.
  QTest::mouseClick(form.findChild<QPushButton*>("Button5"), Qt::LeftButton);
  for (QAction* action : form.findChild<StringGrid*>("StringGrid1")->actions())
    if (action->text() == QStringLiteral("Сохранить как…")) return action;
  return nullptr;
}

int RunSaveBench(const char* file, std::int32_t banks) {
  MessageRecorder messages;
  TForm1 form;
  form.show();
  fs::path saved;
  // Answers the save dialog without a user. It captures the path by reference, so each trigger
  // saves to whatever the loop assigned last, and it must be taken out before that variable goes.
  const SaveFileDialogHandler previous = SetSaveFileDialogHandler([&](QWidget*, const QString&,
                                                                      const QString&,
                                                                      const QStringList&) {
    return std::optional<SaveFileChoice>(SaveFileChoice{QString::fromStdString(saved.string()), 0});
  });
  QAction* saveAs = LoadSortedForSaving(form, file);
  bool ok = saveAs && form.Register() && form.Register()->Count() == banks;

  const fs::path folder = fs::path(file).parent_path();
  // Twice each, alternating, since other work on the machine only adds time.
  for (int round = 0; round < 2; ++round) {
    for (const char* name : {"Saved.txt", "Saved.csv"}) {
      saved = folder / name;
      const bool csv = saved.extension() == ".csv";
      const std::string suffix = (csv ? "csv_" : "bankfile_") + std::to_string(round);
      ::sync();  // what other work left to write is not counted
      double wall = 0;
      // The wall time is taken inside the processor time, so one save yields both figures.
      // RUSAGE_SELF covers all threads of the process, so cpu can exceed wall.
      const double cpu = CpuOf(RUSAGE_SELF, [&] { wall = Ms([&] { saveAs->trigger(); }); });
      std::printf("ms save_%s %.1f\ncpu save_%s %.1f\n", suffix.c_str(), wall, suffix.c_str(), cpu);
      // A bank file takes exactly 68 bytes a bank: 10,000,000 banks make 680,000,000 bytes. The
      // cast comes before the product, which would overflow 32 bits above 31,580,641 banks. A
      // CSV's length depends on its texts, so only its existence is checked.
      ok = ok && fs::exists(saved) &&
           (csv || fs::file_size(saved) == static_cast<std::uintmax_t>(banks) * 68);
      ::sync();
      // The copy reads the file just saved, so it has to run before the removal below.
      double ddWall = 0;
      const double ddCpu = CpuOf(RUSAGE_CHILDREN, [&] { ddWall = DdMs(saved); });
      std::printf("ms dd_%s %.1f\ncpu dd_%s %.1f\n", suffix.c_str(), ddWall, suffix.c_str(), ddCpu);
      std::printf("mb %s %.1f\n", name, static_cast<double>(fs::file_size(saved)) / 1e6);
      std::fflush(stdout);
      fs::remove(saved);
    }
  }
  for (const auto& [text, kind] : messages.Messages())
    std::fprintf(stderr, "save: message %s\n", text.c_str());
  SetSaveFileDialogHandler(previous);
  std::printf("flag ok %d\n", ok ? 1 : 0);
  return ok ? 0 : 1;
}

int RunToolsBench(const char* file, const char* oldTool) {
  const fs::path folder = fs::path(file).parent_path();
  const fs::path csv = folder / "Tools.csv", back = folder / "Tools.txt";
  bool ok = true;
  // Both tools write to the same two paths, so from-csv reads the CSV left by the last to-csv; the
  // commands must keep their order.
  const auto tool = [&](const std::string& which, const std::string& command) {
    std::vector<std::string> args = {which, command};
    if (command == "to-csv") {
      args.insert(args.end(), {file, "-o", csv.string()});
    } else {
      args.insert(args.end(), {csv.string(), "-o", back.string()});
    }
    ::sync();
    double ms = 0;
    // The program stands before ok in the condition, so it still runs and is timed after an
    // earlier failure.
    const double cpu =
        CpuOf(RUSAGE_CHILDREN, [&] { ms = Ms([&] { ok = RunProgram(args) == 0 && ok; }); });
    return std::pair<double, double>(ms, cpu);
  };
  for (int round = 0; round < 2; ++round) {
    for (const char* command : {"to-csv", "from-csv"}) {
      const auto [mine, mineCpu] = tool(BANKFILE_TOOL, command);
      const auto [old, oldCpu] = tool(oldTool, command);
      std::printf("ms %s_new_%d %.1f\nms %s_old_%d %.1f\n", command, round, mine, command, round,
                  old);
      std::printf("cpu %s_new_%d %.1f\ncpu %s_old_%d %.1f\n", command, round, mineCpu, command,
                  round, oldCpu);
      std::fflush(stdout);
    }
  }
  // Only the sizes of the round trip are compared, and not after a failed run, when the file may
  // not exist.
  ok = ok && fs::file_size(back) == fs::file_size(file);
  std::printf("mb csv %.1f\nflag ok %d\n", static_cast<double>(fs::file_size(csv)) / 1e6,
              ok ? 1 : 0);
  fs::remove(csv);
  fs::remove(back);
  return ok ? 0 : 1;
}

void PrintSaveAndTools(const std::map<std::string, double>& save,
                       const std::map<std::string, double>& tools) {
  // A missing figure gives -1, which no measured time can be.
  const auto get = [](const std::map<std::string, double>& figures, const std::string& key) {
    const auto it = figures.find(key);
    return it == figures.end() ? -1.0 : it->second;
  };
  const auto ratio = [](const char* what, double figure, double reference, double goal) {
    // Also keeps a zero reference out of the division. With a goal of 1.3, 1200 ms against 1000 ms
    // gives 1.20 and is met; 1400 ms gives 1.40 and is missed.
    if (figure < 0 || reference <= 0) {
      std::printf("  %-40s (not run)\n", what);
      return;
    }
    std::printf("  %-40s %9.1f ms / %9.1f ms = %5.2f   goal <= %.1f: %s\n", what, figure, reference,
                figure / reference, goal, figure / reference <= goal ? "met" : "MISSED");
  };
  std::printf("\n== saving and the tool, 10,000,000 banks (own processes)\n");
  const auto bestOf = [&](const std::map<std::string, double>& figures, const std::string& which) {
    double ms = -1;
    // Below zero means no round found yet: 950 and 900 give 900, and a single round present counts
    // alone. The bound must match the rounds of both runs.
    for (int round = 0; round < 2; ++round) {
      const double v = get(figures, "ms " + which + "_" + std::to_string(round));
      if (v >= 0 && (ms < 0 || v < ms)) ms = v;
    }
    return ms;
  };
  const auto best = [&](const std::string& which) { return bestOf(tools, which); };
  ratio("\"Сохранить как…\" bank file / dd (best of 2)", bestOf(save, "save_bankfile"),
        bestOf(save, "dd_bankfile"), 1.3);
  ratio("\"Сохранить как…\" CSV / dd (best of 2)", bestOf(save, "save_csv"), bestOf(save, "dd_csv"),
        1.5);
  ratio("bankfile to-csv / before (best of 2)", best("to-csv_new"), best("to-csv_old"), 0.6);
  ratio("bankfile from-csv / before (best of 2)", best("from-csv_new"), best("from-csv_old"), 0.6);
  if (get(save, "flag ok") != 1) std::printf("  (save run FAILED)\n");
  // An empty map means the tools were not run, which is no failure; a map without the flag is one.
  if (!tools.empty() && get(tools, "flag ok") != 1) std::printf("  (tools run FAILED)\n");
}
