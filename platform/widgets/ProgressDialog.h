#pragma once
// Progress of a command that works on the user-interface thread: the window
// keeps painting, and work that lasts longer than a moment shows a
// window-modal dialog naming it, with "Отмена" to stop it.
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <chrono>
#include <cstdint>

#include "MessageBox.h"
#include "Progress.h"

class QProgressDialog;
class QWidget;

class ProgressDialog final : public Progress {
 public:
  // `text` names the work, e.g. "Загрузка банков…".
  ProgressDialog(QWidget* window, QString text);
  ~ProgressDialog() override;
  ProgressDialog(const ProgressDialog&) = delete;
  ProgressDialog& operator=(const ProgressDialog&) = delete;

  bool Report(std::int64_t done, std::int64_t total) override;
  void Advance(std::int64_t done, std::int64_t total) override;

  // How long work runs before the dialog shows (500 ms unless changed);
  // returns the previous delay. For tests that need the dialog at once.
  static std::chrono::milliseconds SetDelay(std::chrono::milliseconds delay);

 private:
  void Show();
  void Pump(std::int64_t done, std::int64_t total);

  QPointer<QWidget> window_;
  QString text_;
  QElapsedTimer clock_;
  qint64 lastPump_ = 0;
  QProgressDialog* dialog_ = nullptr;
  bool cancelled_ = false;
  bool noticeShown_ = false;
  MessageBoxHandler previous_;
};
