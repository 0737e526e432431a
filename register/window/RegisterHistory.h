#pragma once
// The register's history in the window: every change is done as a step,
// with the progress dialog for long ones; "Отменить" (Ctrl+Z) and
// "Повторить" (Ctrl+Y, Ctrl+Shift+Z) in the window and the grid's context
// menu, named after the step, greyed when there is none.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "History.h"

class QAction;
class QWidget;

class RegisterHistory : public QObject {
 public:
  // `shown` redraws the register after an undo or redo.
  RegisterHistory(QWidget* window, QWidget* grid, std::function<void()> shown);

  // Does the step, the progress dialog named by `work`; false when it
  // changed nothing. Throws as the step does (Cancelled, errors), keeping
  // nothing.
  bool Do(std::unique_ptr<HistoryStep> step, const QString& work);
  // Keeps a step the window has done itself (a load).
  void Push(std::unique_ptr<HistoryStep> step);
  // The register is as saved, or as loaded.
  void MarkClean();
  History::Loss Unsaved() const { return history_.Unsaved(); }
  const History& Steps() const { return history_; }

  void Undo();
  void Redo();

 private:
  void Update();
  bool Move(bool back);

  QWidget* window_;
  History history_;
  std::function<void()> shown_;
  QAction* undo_;
  QAction* redo_;
};
