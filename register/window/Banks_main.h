#pragma once
// The register window: create the register, add and load banks, list, sort,
// show the highest percent, remove bankrupts.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "JournalFormat.h"
#include "Storage.h"

class BankGrid;
class CommandTable;
class Journal;
class QCloseEvent;
class Progress;
class RegisterHistory;
class RegisterStatusBar;
class WorkLayout;
struct RegisterChange;
struct SavedFile;

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // All live banks, one row each, numbered from 1.
  void Show_Grid1(BanksStorage& storage, int n);
  // The first bank only: the grid shows one data row whatever n is.
  void Show_Grid2(BanksStorage& storage, int n);

  // The register; absent until "Создать" succeeds.
  const BanksStorage* Register() const { return BanksArray.get(); }

  // What "Загрузить" calls to fill the register (LoadAnyRegisterFile unless a
  // test puts a slow or failing source in its place); true when the
  // register's banks were replaced.
  using Loader = std::function<bool(BanksStorage&, const std::filesystem::path&, Progress*)>;
  void SetLoader(Loader loader) { loader_ = std::move(loader); }

  // `Ledgerow FILE`, once the window shows: the register is created as by
  // "Создать" but without its notice, and FILE is loaded as "Загрузить"
  // loads it.
  void StartWithFile(const QString& file);
  // A register rebuilt from a journal after a crash: made as by "Создать",
  // then holding `banks`, unsaved; `records` start this program's journal.
  // False when they could not be written there.
  bool StartRecovered(BanksStorage banks, const std::vector<journal::Record>& records);

 public slots:
  void Button1Click();
  void Button2Click();
  void FormCreate();
  void Button5Click();
  void Button6Click();
  void Button8Click();
  void Button7Click();
  void Button3Click();
  void Button4Click();

 protected:
  // Asks whether to save the banks added, changed or removed since the last
  // save or load.
  void closeEvent(QCloseEvent* event) override;

 private:
  // Steps of "Создать" after its check: the register and the second state.
  void CreateRegister(std::int32_t size);
  // The name into the file box, then "Загрузить".
  void OpenFile(const QString& file);
  // The one answer to every change of the register: the view brought up to
  // date, the grid redrawn, the sort arrow gone.
  void RegisterChanged(const RegisterChange& change);
  // A load or a save made `file` the register's own: what "Сохранить" writes
  // to and "Сохранить как…" proposes, first in "Недавние файлы". Every load
  // that replaced the register and every save comes here.
  void SetCurrentFile(const QString& file);
  // The register was written to `file`: it is as saved, and that is said.
  void Saved(const SavedFile& saved);

  std::unique_ptr<Ui::TForm1> ui;
  // Shared with the grid's row source, which reads the banks as it draws.
  std::shared_ptr<BanksStorage> BanksArray;
  Loader loader_;
  // The file last loaded or saved, absolute; empty before either.
  QString currentFile_;
  // Which rows show which banks.
  std::unique_ptr<BankGrid> rows_;
  // Every change of the register, to undo and redo; owned by the window.
  RegisterHistory* history_ = nullptr;
  // The commands beside the buttons, in the grid's context menu.
  CommandTable* commands_ = nullptr;
  // The layout a user may turn on, with its bars; owned by the window.
  WorkLayout* workLayout_ = nullptr;
  RegisterStatusBar* statusBar_ = nullptr;
  // Every step on disk before it shows, for a recovery after a crash.
  std::unique_ptr<Journal> journal_;
};
