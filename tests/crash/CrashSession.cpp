// One side of the kill driver, as a program of its own.
//   ledgerow_crash_session session SEED FILES LOG LARGE
// drives a real register window from a seed until it is killed: before each
// step it writes what it is about to do to LOG ("I ..."), and once the window
// has done it, "D".
//   ledgerow_crash_session recover DUMP
// starts a window as the program does, answers "Восстановить", and writes
// whether it was asked and the register's banks to DUMP.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "Application.h"
#include "Banks_main.h"
#include "CrashModel.h"
#include "Journal.h"
#include "MessageBox.h"
#include "QuestionBox.h"
#include "RecoveryStart.h"
#include "RegisterHistory.h"
#include "RegisterSteps.h"
#include "StringGrid.h"

namespace {

// Plays a seeded run of random edits on a live register window, or starts a window on saved state
// and dumps what it gets back. RunSession makes the window, wraps it with the log descriptor in a
// Session, creates a register and then picks one step after another, each framed in the log by its
// intention and a "D". Numbers stand for banks in the log, so that a reader can rebuild the same
// banks without the window. Recover sets its answer handlers before it offers recovery, then
// writes the register row by row. The order of log line, step and "D" must hold, as the log is
// judged by it after a kill.
class Session {
 public:
  Session(TForm1& form, int log) : form_(form), log_(log) {
    history_ = form.findChild<RegisterHistory*>();
    grid_ = form.findChild<StringGrid*>("StringGrid1");
  }
  void Line(const std::string& line) {
    const std::string out = line + "\n";
    // Unbuffered on purpose: what write() has handed to the kernel outlives a SIGKILL, while text
    // in a stream's own buffer would be lost. A short write aborts, so that no step runs without
    // its line.
    if (::write(log_, out.data(), out.size()) != static_cast<ssize_t>(out.size())) std::abort();
  }
  // Register() is null until a register has been created, so this may be called only after
  // "Button2" has been pressed.
  BanksStorage& Banks() { return const_cast<BanksStorage&>(*form_.Register()); }
  void Type(const char* edit, const std::string& text) {
    form_.findChild<QLineEdit*>(edit)->setText(QString::fromStdString(text));
  }
  void Press(const char* button) { form_.findChild<QPushButton*>(button)->click(); }

  TForm1& form_;
  int log_;
  RegisterHistory* history_;
  StringGrid* grid_;
};

// The order of the five numbers is the one ReadBank in the kill driver reads. Status is a byte,
// but to_string promotes it to int and so prints a number, not a character.
std::string BankLine(const crash::Bank& bank) {
  return std::to_string(bank.Name) + " " + std::to_string(bank.Address) + " " +
         std::to_string(bank.Status) + " " + std::to_string(bank.Percent) + " " +
         std::to_string(bank.Capital);
}

int RunSession(unsigned seed, const std::string& files, const std::string& log, bool large) {
  TForm1 form;
  form.show();
  QApplication::processEvents();
  const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_TRUNC, 0600);
  if (fd < 0) return 2;
  Session s(form, fd);
  std::mt19937 random(seed);
  // Gives 0 to n - 1; n must not be 0, which is why the steps below check the count first.
  const auto pick = [&](std::uint32_t n) { return static_cast<std::int32_t>(random() % n); };
  // Braces evaluate their items from left to right, so a seed gives the same banks each time. At
  // least a quarter of the banks get a capital of 0, which keeps the bankrupts step supplied.
  const auto bank = [&] {
    return crash::Bank{static_cast<std::uint32_t>(random()), static_cast<std::uint32_t>(random()),
                       static_cast<std::uint8_t>(pick(3)), pick(40), pick(4) == 0 ? 0 : pick(5000)};
  };
  s.Type("Edit5", std::to_string(1 + pick(5)));
  s.Press("Button2");
  // Every third small session takes a snapshot every few kilobytes, and
  // starts its journal again from one when it can.
  if (!large && seed % 3 == 0) s.history_->JournalInUse()->SetSnapshotLimit(8 << 10);
  const auto load = [&](int file) {
    s.Line("I load " + std::to_string(file));
    s.Type("Edit6", files + "/banks" + std::to_string(file) + ".txt");
    s.Press("Button3");
    s.Line("D");
  };
  if (large) load(4);
  const int steps = large ? 25 : 300;
  for (int step = 0; step < steps; ++step) {
    // Read afresh for each step, as the step before may have changed it.
    const std::int32_t count = s.Banks().Count();
    const int what = pick(100);
    // The bounds are running totals out of 100: below 30 is an add (30 %), 30 to 39 a change (10
    // %), 40 to 47 a removal (8 %), and so on. A step that cannot be done now is skipped before
    // its line is logged, so no "I" is left without its "D".
    if (what < 30) {
      const crash::Bank b = bank();
      s.Line("I add " + BankLine(b));
      s.Type("Edit1", crash::NameText(b.Name));
      s.Type("Edit2", crash::AddressText(b.Address));
      s.Type("Edit3", crash::kStatuses[b.Status]);
      s.Type("Edit4", std::to_string(b.Percent));
      s.Type("Edit7", std::to_string(b.Capital));
      s.Press("Button1");
    } else if (what < 40) {
      if (count == 0) continue;
      const std::int32_t place = pick(static_cast<std::uint32_t>(count));
      const crash::Bank b = bank();
      s.Line("I change " + std::to_string(place) + " " + BankLine(b));
      s.history_->Do(
          ChangeBankStep(s.Banks(), place, crash::NameText(b.Name), crash::AddressText(b.Address),
                         crash::kStatuses[b.Status], b.Percent, b.Capital),
          QString());
    } else if (what < 48) {
      if (count == 0) continue;
      // A run (up to all the banks), or a few scattered ones.
      std::vector<std::int32_t> places;
      if (pick(2) == 0) {
        const std::int32_t first = pick(static_cast<std::uint32_t>(count));
        // At least one bank and never past the end: with 10 banks and first 7, n is 1 to 3.
        const std::int32_t n = 1 + pick(static_cast<std::uint32_t>(count - first));
        s.Line("I removerun " + std::to_string(first) + " " + std::to_string(n));
        s.history_->Do(RemoveBankRunStep(s.Banks(), first, n), QString());
      } else {
        std::string line = "I remove";
        // About five banks are picked from a longer register (100 banks: a chance of 1 in 20
        // each), and never more than 20. The places come out ascending, which the model's removal
        // relies on.
        for (std::int32_t i = 0; i < count && places.size() < 20; ++i)
          if (pick(static_cast<std::uint32_t>(std::max(count / 5, 2))) == 0) places.push_back(i);
        if (places.empty()) continue;
        for (const std::int32_t place : places) line += " " + std::to_string(place);
        s.Line(line);
        s.history_->Do(RemoveBanksStep(s.Banks(), std::move(places)), QString());
      }
    } else if (what < 53) {
      bool bankrupt = false;
      for (std::int32_t i = 0; i < count && !bankrupt; ++i)
        bankrupt = s.Banks().Item(i).GetCapital() == 0;
      if (!bankrupt) continue;
      s.Line("I bankrupts");
      s.Press("Button7");
    } else if (what < 63) {
      if (count < 2) continue;
      const int key = pick(2);
      s.Line("I sort " + std::to_string(key));
      s.Press(key == 1 ? "Button5" : "Button6");
    } else if (what < 71) {
      if (count < 1) continue;
      const int col = 1 + pick(5);
      // The same title again turns the order round.
      const bool descending =
          s.grid_->SortIndicatorCol() == col && s.grid_->SortIndicatorOrder() == Qt::AscendingOrder;
      // The grid's first bank column is 1 and the model's is 0. A first click on title 1 logs
      // "colsort 0 0", a second "colsort 0 1", a third "colsort 0 0" again. The order is worked
      // out before the signal, which may change the indicator.
      s.Line("I colsort " + std::to_string(col - 1) + " " + (descending ? "1" : "0"));
      emit s.grid_->HeaderClicked(col);
    } else if (what < 75) {
      const int n = 1 + pick(large ? 2000 : 30);
      BanksStorage pasted(0);
      std::string line = "I paste " + std::to_string(n);
      std::vector<crash::Bank> banks;
      for (int i = 0; i < n; ++i) {
        const crash::Bank b = bank();
        pasted.Add(crash::NameText(b.Name), crash::AddressText(b.Address),
                   crash::kStatuses[b.Status], b.Percent, b.Capital);
        // The storage and the log line are filled from the same bank in one pass, so they cannot
        // differ.
        line += " " + BankLine(b);
      }
      s.Line(line);
      s.history_->Do(AddBanksStep(s.Banks(), std::move(pasted)), QString());
    } else if (what < 88) {
      if (!s.history_->CanUndo()) continue;
      s.Line("I undo");
      s.history_->Undo();
    } else if (what < 95) {
      if (!s.history_->CanRedo()) continue;
      s.Line("I redo");
      s.history_->Redo();
    } else {
      if (large) continue;
      load(pick(4));
      // load() has logged its own "D"; a second one would fail the driver's check.
      continue;
    }
    // Logged before the event loop runs again, so a step has to be recoverable once its call
    // returns, not after some later event.
    s.Line("D");
    QApplication::processEvents();
  }
  // Done: it waits to be killed.
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

int Recover(const std::string& dump) {
  TForm1 form;
  form.show();
  QApplication::processEvents();
  std::ofstream out(dump, std::ios::binary);
  int asked = 0;
  SetChoiceHandler([&](const Choice&) {
    ++asked;
    // 0 picks the first choice offered.
    return 0;
  });
  SetMessageBoxHandler([&](const std::string& text, MessageKind) { out << "M " << text << "\n"; });
  OfferRecovery(form);
  out << "A " << asked << "\n";
  if (const BanksStorage* banks = form.Register())
    for (std::int32_t i = 0; i < banks->Count(); ++i) out << "R " << banks->ItemText(i) << "\n";
  out << "E\n";
  // Closed before the result is read, so that a failed last flush also shows in the exit code.
  out.close();
  // What it recovered is not to be asked about again at the close.
  SetYesNoCancelHandler([](const std::string&) { return Answer::No; });
  form.close();
  return out ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt reads the platform when the application object is made, so this has to come first.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  LedgerApplication app(argc, argv);
  SetMessageBoxHandler([](const std::string& text, MessageKind) {
    std::fprintf(stderr, "message: %s\n", text.c_str());
  });
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "session" && argc == 6)
    return RunSession(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)), argv[3], argv[4],
                      std::string(argv[5]) == "1");
  if (mode == "recover" && argc == 3) return Recover(argv[2]);
  std::fprintf(stderr, "usage: %s session SEED FILES LOG LARGE | recover DUMP\n", argv[0]);
  return 2;
}
