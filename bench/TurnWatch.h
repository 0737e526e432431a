#pragma once
// How long the event loop goes without a turn while a command runs, for the
// benchmarks that drive the register window.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QProgressDialog>
#include <QTimer>

#include <functional>
#include <vector>

// The moments at which the event loop took a turn. A zero timer fires once
// in every turn that looks at timers, the progress dialog's turns included
// (they leave out only user input), and the command's return to the loop
// is a turn too.
class TurnWatch : public QObject {
 public:
  TurnWatch() {
    clock_.start();
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout,
                     [this] { turns_.push_back(clock_.nsecsElapsed()); });
    timer_.start();
    qApp->installEventFilter(this);
  }
  ~TurnWatch() override { qApp->removeEventFilter(this); }

  struct Figures {
    double Ms = 0;          // the whole command
    double LongestGap = 0;  // between two turns, the click and the end counting as turns
    double Dialog = -1;     // from the click to the progress dialog's showing; -1: none
    double GapAt = 0;       // where the longest gap began, from the click
    int Turns = 0;
  };

  // Clicks (or runs) the command and measures it.
  Figures Measure(const std::function<void()>& command) {
    turns_.clear();
    dialogAt_ = -1;
    const qint64 start = clock_.nsecsElapsed();
    command();
    const qint64 end = clock_.nsecsElapsed();
    Figures f;
    f.Ms = (end - start) / 1e6;
    f.Turns = static_cast<int>(turns_.size());
    qint64 last = start;
    const auto gap = [&](qint64 from, qint64 to) {
      if ((to - from) / 1e6 > f.LongestGap) {
        f.LongestGap = (to - from) / 1e6;
        f.GapAt = (from - start) / 1e6;
      }
    };
    for (const qint64 t : turns_) {
      gap(last, t);
      last = t;
    }
    gap(last, end);
    if (dialogAt_ >= 0) f.Dialog = (dialogAt_ - start) / 1e6;
    return f;
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && dialogAt_ < 0 && qobject_cast<QProgressDialog*>(object))
      dialogAt_ = clock_.nsecsElapsed();
    return false;
  }

 private:
  QElapsedTimer clock_;
  QTimer timer_;
  std::vector<qint64> turns_;
  qint64 dialogAt_ = -1;
};
