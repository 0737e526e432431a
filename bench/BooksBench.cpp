/*
 * Measures how long the window takes to save a register as .xlsx and .ods, and sets that beside
 * other programs writing the same banks. One function drives the comparison and starts the program
 * again as a child; the other runs in that child and prints its timings as text lines. Those lines
 * come back as a map, so the printed names and the keys looked up must stay in step: "ms
 * save_xlsx_0" in the child ends up under "ms all_save_xlsx_0" or "ms two_save_xlsx_0" in the
 * parent. A figure of -1 means it was not obtained.
 */
#include "BooksBench.h"
#include "SaveBench.h"

#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Banks_main.h"
#include "CatchFile.h"
#include "ChildProcess.h"
#include "FileBytes.h"
#include "MessageRecorder.h"
#include "SaveFileDialog.h"
#include "SaveRegister.h"
#include "Storage.h"
#include "StringGrid.h"
#include "TurnWatch.h"

namespace fs = std::filesystem;

namespace {

// Wall time, so a program that `work` starts and waits for is counted in full.
double Ms(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// In units of 10^6 bytes. The error_code overload keeps a file that was not written from throwing:
// it gives -1.
double Mb(const fs::path& file) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  return error ? -1 : static_cast<double>(size) / 1e6;
}

using Figures = std::map<std::string, double>;

double Get(const Figures& figures, const std::string& key) {
  const auto it = figures.find(key);
  return it == figures.end() ? -1.0 : it->second;
}

// The least of the figures named `key` with any suffix _0, _1, ….
double Best(const Figures& figures, const std::string& key) {
  // Four suffixes are tried though a run fills two; absent ones come back as -1 and are passed
  // over. With 812 under _0 and 790 under _1 the result is 790.
  double best = -1;
  for (int round = 0; round < 4; ++round) {
    const double v = Get(figures, key + "_" + std::to_string(round));
    if (v >= 0 && (best < 0 || v < best)) best = v;
  }
  return best;
}

// The largest instead of the least, for gaps, where the worst case counts. An absent round's -1
// loses to any real figure.
double Most(const Figures& figures, const std::string& key) {
  double most = -1;
  for (int round = 0; round < 4; ++round)
    most = std::max(most, Get(figures, key + "_" + std::to_string(round)));
  return most;
}

}  // namespace

int RunBooksWindow(const char* file, std::int32_t banks) {
  MessageRecorder messages;
  TForm1 form;
  form.show();
  fs::path saved;
  // The handler answers the save dialog at once with whatever `saved` holds at that moment, so the
  // loop sets `saved` before each trigger. It refers to a local variable, which is why the
  // previous handler is put back before returning.
  const SaveFileDialogHandler previous = SetSaveFileDialogHandler([&](QWidget*, const QString&,
                                                                      const QString&,
                                                                      const QStringList&) {
    return std::optional<SaveFileChoice>(SaveFileChoice{QString::fromStdString(saved.string()), 0});
  });
  QAction* saveAs = LoadSortedForSaving(form, file);
  // A missing action or register, or a wrong count, skips the saves, but the lines below still
  // report the failure.
  bool ok = saveAs && form.Register() && form.Register()->Count() == banks;

  TurnWatch watch;
  const fs::path folder = fs::path(file).parent_path();
  // `ok` is tested between rounds, so after a failed .xlsx the .ods of the same round is still
  // tried.
  for (int round = 0; round < 2 && ok; ++round) {
    for (const char* name : {"Saved.xlsx", "Saved.ods"}) {
      saved = folder / name;
      // The extension without its dot, then the round: "Saved.ods" in round 1 gives "ods_1".
      const std::string suffix =
          fs::path(name).extension().string().substr(1) + "_" + std::to_string(round);
      ::sync();  // what other work left to write is not counted
      const TurnWatch::Figures f = watch.Measure([&] { saveAs->trigger(); });
      std::printf("ms save_%s %.1f\ngap save_%s %.1f\ngap_at save_%s %.1f\n", suffix.c_str(), f.Ms,
                  suffix.c_str(), f.LongestGap, suffix.c_str(), f.GapAt);
      std::printf("mb %s %.1f\n", name, Mb(saved));
      std::fflush(stdout);
      ok = ok && fs::exists(saved);
      // Removed so that the next round's existence check cannot pass on this round's file.
      fs::remove(saved);
    }
  }
  // Sent to standard error, as standard output carries the figures the parent reads.
  for (const auto& [text, kind] : messages.Messages())
    std::fprintf(stderr, "books: message %s\n", text.c_str());
  SetSaveFileDialogHandler(previous);
  // The parent requires this line to be 1; a child that dies before it leaves no such figure,
  // which counts as a failure too.
  std::printf("flag ok %d\n", ok ? 1 : 0);
  return ok ? 0 : 1;
}

int RunBooksFigures(const char* self, const char* file, std::int32_t banks) {
  const fs::path folder = fs::path(file).parent_path();
  const fs::path tsv = folder / "Peers.tsv", csv = folder / "Peers.csv";
  const fs::path peers = folder / "peers";
  fs::create_directories(peers);
  {
    // The block ends before anything is timed: it frees the register and closes the .tsv, so the
    // peers read a complete file.
    BanksStorage storage(0);
    if (!LoadFromFile(storage, file)) return 1;
    WriteFileReplacing(csv, RegisterAsCsv(storage));
    std::ofstream out(tsv, std::ios::binary);
    for (std::int32_t i = 0; i < storage.Count(); ++i) {
      const BankView bank = storage.Item(i);
      out << bank.GetName() << '\t' << bank.GetAddress() << '\t' << bank.GetStatus() << '\t'
          << bank.GetPercent() << '\t' << bank.GetCapital() << '\n';
    }
  }
  // A separate profile keeps the conversion from being handed to a LibreOffice already running.
  // The folder has to be an absolute path for this to be a proper file URL.
  const std::string profile = "-env:UserInstallation=file://" + (folder / "profile").string();
  const auto soffice = [&](const std::vector<std::string>& prefix) {
    // Its chatter on standard output would break into the figures.
    std::vector<std::string> args = prefix;
    // The second "sh" becomes $0 of the script and what follows becomes "$@". exec then replaces
    // the shell with soffice, and a taskset prefix still applies to it.
    args.insert(args.end(), {"sh", "-c", "exec \"$@\" >/dev/null 2>&1", "sh", "soffice",
                             "--headless", profile, "--infilter=CSV:44,34,76,1", "--convert-to",
                             "ods", "--outdir", peers.string(), csv.string()});
    return args;
  };
  // `command -v` is built into the shell, hence sh -c. Without soffice its rows read "(not run)"
  // and the run does not fail for it.
  const bool haveOffice = RunProgram({"sh", "-c", "command -v soffice >/dev/null"}) == 0;
  if (haveOffice) {
    // Its first start makes the profile: not counted.
    const fs::path tiny = folder / "Tiny.csv";
    WriteFileReplacing(tiny, "a,b\n1,2\n");
    RunProgram({"soffice", "--headless", profile, "--convert-to", "ods", "--outdir", peers.string(),
                tiny.string()});
  }

  Figures figures;
  bool ok = true;
  const std::string cores = std::to_string(std::thread::hardware_concurrency());
  for (const bool two : {false, true}) {
    const std::vector<std::string> prefix =
        two ? std::vector<std::string>{"taskset", "-c", "0-1"} : std::vector<std::string>{};
    const std::string tag = two ? "two" : "all";
    // Alternating, twice each: other work on the machine only adds time.
    for (int round = 0; round < 2; ++round) {
      const std::string r = std::string("_") += std::to_string(round);
      // InChild takes a shell line, so the paths are quoted. The child inherits the pinning from
      // taskset.
      const Figures window = InChild((two ? "taskset -c 0-1 '" : "'") + std::string(self) +
                                     "' --books '" + file + "' " + std::to_string(banks));
      ok = ok && Get(window, "flag ok") == 1;
      for (const char* kind : {"xlsx", "ods"}) {
        // The child's two saves become one figure per round here, and the table folds the rounds
        // again: saves of 900 and 870, then 910 and 880, are kept as 870 and 880 and shown as 870.
        figures["ms " + tag + "_save_" + kind + r] = Best(window, std::string("ms save_") + kind);
        figures["gap " + tag + "_save_" + kind + r] = Most(window, std::string("gap save_") + kind);
        figures[std::string("mb ours_") + kind] = Get(window, std::string("mb Saved.") + kind);
      }
      std::vector<std::string> writer = prefix;
      writer.insert(writer.end(), {XLSXWRITER_ROWS, tsv.string(), (peers / "lxw.xlsx").string()});
      ::sync();
      // RunProgram stands before `&& ok` so that it runs even after an earlier failure; the other
      // way round it would be skipped and a time near zero recorded.
      figures["ms " + tag + "_libxlsxwriter" + r] = Ms([&] { ok = RunProgram(writer) == 0 && ok; });
      figures["mb libxlsxwriter"] = Mb(peers / "lxw.xlsx");
      fs::remove(peers / "lxw.xlsx");
      if (haveOffice) {
        ::sync();
        figures["ms " + tag + "_libreoffice" + r] = Ms([&] { RunProgram(soffice(prefix)); });
        figures["mb libreoffice"] = Mb(peers / "Peers.ods");
        // Success is judged by the output file, not by soffice's exit status, so the file is
        // removed after each round.
        ok = ok && fs::exists(peers / "Peers.ods");
        fs::remove(peers / "Peers.ods");
      }
      std::fprintf(stderr, "books: %s cores, round %d done\n", tag.c_str(), round);
    }
  }
  fs::remove(tsv);
  fs::remove(csv);
  fs::remove_all(peers);
  fs::remove_all(folder / "profile");

  std::printf(
      "\n== workbooks, %d banks, nproc %s: \"Сохранить как…\" and its peers (same run, "
      "best of 2)\n",
      banks, cores.c_str());
  // Prints mine / peer and, for a goal above 0, the verdict: 500 ms against 1250 ms is 0.400,
  // which meets a goal of 0.50. A peer time of 0 or below is never divided by.
  const auto ratio = [&](const std::string& what, const std::string& mine, const std::string& peer,
                         double goal) {
    const double a = Best(figures, "ms " + mine), b = Best(figures, "ms " + peer);
    if (a < 0 || b <= 0) {
      std::printf("  %-58s (not run)\n", what.c_str());
      return;
    }
    std::printf("  %-58s %8.1f ms / %8.1f ms = %5.3f", what.c_str(), a, b, a / b);
    if (goal > 0) std::printf("   goal <= %.2f: %s", goal, a / b <= goal ? "met" : "MISSED");
    std::printf("\n");
  };
  for (const bool two : {false, true}) {
    const std::string tag = two ? "two" : "all";
    const std::string label = two ? " (taskset -c 0-1)" : " (all cores)";
    ratio(".xlsx / libxlsxwriter constant memory" + label, tag + "_save_xlsx",
          tag + "_libxlsxwriter", 0.5);
    ratio(".ods / LibreOffice --convert-to ods" + label, tag + "_save_ods", tag + "_libreoffice",
          0.15);
  }
  // Scaling: the same saves on two cores against all.
  ratio(".xlsx on 2 cores / on all cores", "two_save_xlsx", "all_save_xlsx", 0);
  ratio(".ods on 2 cores / on all cores", "two_save_ods", "all_save_ods", 0);
  double gap = -1;
  for (const char* key : {"all_save_xlsx", "all_save_ods", "two_save_xlsx", "two_save_ods"}) {
    const double most = Most(figures, std::string("gap ") + key);
    std::printf("  %-58s %8.1f ms\n",
                ("longest stretch without events, " + std::string(key)).c_str(), most);
    gap = std::max(gap, most);
  }
  // With no gap measured at all `gap` is still -1, and the lower bound makes that read MISSED.
  std::printf("  %-58s %8.1f ms   goal <= 100 ms: %s\n",
              "window's longest stretch without events while saving", gap,
              gap >= 0 && gap <= 100 ? "met" : "MISSED");
  std::printf(
      "  sizes: .xlsx ours %.1f MB, libxlsxwriter %.1f MB; .ods ours %.1f MB, LibreOffice "
      "%.1f MB\n",
      Get(figures, "mb ours_xlsx"), Get(figures, "mb libxlsxwriter"), Get(figures, "mb ours_ods"),
      Get(figures, "mb libreoffice"));
  if (!ok) std::printf("  (run FAILED)\n");
  return ok ? 0 : 1;
}
