#include "ProgressDialog.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "FocusReports.h"

namespace {

std::chrono::milliseconds& Delay() {
  static std::chrono::milliseconds delay{500};
  return delay;
}

// Often enough that the window never goes 100 ms without its events, even
// when a shared machine delays the next report; seldom enough to cost the
// work nothing.
constexpr qint64 kPumpMs = 25;
constexpr int kSteps = 1000;

}  // namespace

ProgressDialog::ProgressDialog(QWidget* window, QString text)
    : window_(window), text_(std::move(text)) {
  clock_.start();
  // A notice the work shows closes the dialog first, so that it stands alone
  // as it does without one.
  previous_ = SetMessageBoxHandler([this](const std::string& message, MessageKind kind) {
    noticeShown_ = true;
    if (dialog_ && dialog_->isVisible()) {
      dialog_->hide();
      FocusReportsAfterClose(window_);
    }
    previous_(message, kind);
  });
}

ProgressDialog::~ProgressDialog() {
  SetMessageBoxHandler(std::move(previous_));
  const bool shown = dialog_ && dialog_->isVisible();
  if (shown) dialog_->hide();
  delete dialog_;
  if (shown) FocusReportsAfterClose(window_);
}

std::chrono::milliseconds ProgressDialog::SetDelay(std::chrono::milliseconds delay) {
  return std::exchange(Delay(), delay);
}

bool ProgressDialog::Report(std::int64_t done, std::int64_t total) {
  if (cancelled_) return false;
  Advance(done, total);
  return !cancelled_;
}

void ProgressDialog::Advance(std::int64_t done, std::int64_t total) {
  const qint64 now = clock_.elapsed();
  if (!dialog_ && !noticeShown_ && now >= Delay().count()) {
    Show();
    Pump(done, total);
  } else if (now - lastPump_ >= kPumpMs) {
    Pump(done, total);
  }
}

void ProgressDialog::Show() {
  dialog_ = new QProgressDialog(text_, QStringLiteral("Отмена"), 0, kSteps, window_);
  dialog_->setWindowModality(Qt::WindowModal);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setMinimumDuration(0);
  if (window_) dialog_->setWindowTitle(window_->window()->windowTitle());
  QObject::connect(dialog_, &QProgressDialog::canceled, [this] { cancelled_ = true; });
  FocusReportsBeforeShow();
  dialog_->show();
}

void ProgressDialog::Pump(std::int64_t done, std::int64_t total) {
  lastPump_ = clock_.elapsed();
  if (dialog_ && dialog_->isVisible()) {
    if (total > 0) {
      dialog_->setMaximum(kSteps);
      dialog_->setValue(static_cast<int>(std::min<std::int64_t>(done, total) * kSteps / total));
    } else {
      dialog_->setMaximum(0);  // busy indicator: the end is not known
    }
  }
  // Until the dialog blocks the window, clicks wait: a command must not start
  // inside another.
  QCoreApplication::processEvents(
      dialog_ && dialog_->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}
