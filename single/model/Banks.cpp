#include "Banks.h"

#include <utility>

#include "MessageBox.h"

Banks::Banks(std::string name, std::string address, std::string status, std::int32_t percent)
    : Name(std::move(name)),
      Address(std::move(address)),
      Status(std::move(status)),
      Percent(percent) {
  // The caller gets the object only after the user has dismissed the notice.
  ShowMessageBox("Объект \"Банк\" был создан", MessageKind::Information);
}

Banks::~Banks() { ShowMessageBox("Объект \"Банк\" был удален", MessageKind::Information); }
