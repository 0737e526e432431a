#pragma once
// The register window: create the register, add and load banks, list, sort,
// show the highest percent, remove bankrupts.
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "Storage.h"

class QAction;
class Progress;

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

  // What "Загрузить" calls to fill the register (LoadFromFile unless a test
  // puts a slow or failing source in its place).
  using Loader = std::function<void(BanksStorage&, const std::filesystem::path&, Progress*)>;
  void SetLoader(Loader loader) { loader_ = std::move(loader); }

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

 private:
  std::unique_ptr<Ui::TForm1> ui;
  // Shared with the grid's row source, which reads the banks as it draws.
  std::shared_ptr<BanksStorage> BanksArray;
  Loader loader_;
  // "Сохранить как…", available once the register exists.
  QAction* SaveAs = nullptr;
};
