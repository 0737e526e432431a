#pragma once
// The window of Ledgeone: creates the one bank object, shows its four values
// in the edit boxes and the grid, copies every change of a box into the
// object and the grid, and deletes the object again.
#include <QWidget>
#include <memory>

#include "Banks.h"

class QLineEdit;

namespace Ui {
class TForm1;
}
class QShowEvent;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The current object, null while none exists (read by tests).
  const Banks* CurrentBank() const { return Bank.get(); }

 public slots:
  void FormShow();
  void Button1Click();
  void Button2Click();
  void Edit1Change();
  void Edit2Change();
  void Edit3Change();
  void Edit4Change();
  void Button6Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CopyText(const QLineEdit* box, void (Banks::*set)(std::string),
                const std::string& (Banks::*get)() const, int row);

  std::unique_ptr<Ui::TForm1> ui;
  // The current object; null while none exists. The controls' enabled states
  // and the placeholder texts keep every handler away from it then.
  std::unique_ptr<Banks> Bank;
  bool shownOnce_ = false;
};
