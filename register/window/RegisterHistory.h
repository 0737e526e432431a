#pragma once
// The register's history in the window: every change is done as a step,
// with the progress dialog for long ones, and said once it is done
// (Changed), for the grid and everything else that shows the register.
// With a journal, each step is on disk before it is said.
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "History.h"
#include "RegisterChange.h"

class BanksStorage;
class Journal;
class QWidget;

class RegisterHistory : public QObject {
  Q_OBJECT

 public:
  explicit RegisterHistory(QWidget* window);

  // Every step, undo, redo and save is written to `journal` (the window's)
  // before it is said; once it has grown large, `banks` (the register) is
  // written beside it as its snapshot, under the progress dialog.
  void SetJournal(Journal* journal, std::function<const BanksStorage*()> banks) {
    journal_ = journal;
    banks_ = std::move(banks);
  }
  Journal* JournalInUse() const { return journal_; }

  // Does the step, the progress dialog named by `work`; false when it
  // changed nothing. Throws as the step does (Cancelled, errors), keeping
  // nothing.
  bool Do(std::unique_ptr<HistoryStep> step, const QString& work);
  // Keeps a step the window has done itself (a load, a column sort).
  void Push(std::unique_ptr<HistoryStep> step);
  // The register is as saved, or as loaded.
  void MarkClean();
  // Saved to `file`; `whole` when the file gives the register back exactly.
  void Saved(const std::filesystem::path& file, bool whole);
  // Differs from every file, with nothing to undo (a register recovered).
  void MarkUnsaved() { history_.MarkUnsaved(); }
  History::Loss Unsaved() const { return history_.Unsaved(); }
  bool Modified() const { return history_.Modified(); }

  bool CanUndo() const { return history_.CanUndo(); }
  bool CanRedo() const { return history_.CanRedo(); }
  QString UndoName() const { return QString::fromStdString(history_.UndoName()); }
  QString RedoName() const { return QString::fromStdString(history_.RedoName()); }
  // Under the progress dialog; the result announced. False when there was
  // nothing to undo or redo, or it failed (shown in the error box).
  bool Undo();
  bool Redo();

 signals:
  // The register changed: a step done, kept, undone or redone.
  void Changed(const RegisterChange& change);
  // What can be undone or redone may have changed.
  void Updated();

 private:
  bool Move(bool back);
  // Says what the last step changed, once its progress dialog is gone.
  void Tell();
  // The journal's snapshot, when it is due.
  void Snapshot();

  QWidget* window_;
  History history_;
  Journal* journal_ = nullptr;
  std::function<const BanksStorage*()> banks_;
  std::optional<RegisterChange> pending_;
};
