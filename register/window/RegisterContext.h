#pragma once
// What the register window's commands work on. Each command is a function
// of this context giving its Command (CommandTable.h); the window's table
// (RegisterCommands.cpp) lists them.
#include <QString>
#include <functional>

class BankGrid;
class BanksStorage;
class QWidget;
class RegisterHistory;
class StringGrid;
struct SavedFile;
class WorkLayout;

struct RegisterContext {
  QWidget* Window;
  StringGrid* Grid;
  // Which grid rows show which banks.
  BankGrid* Rows;
  // Every change of the register goes through it.
  RegisterHistory* History;
  // The register; null before "Создать".
  std::function<BanksStorage*()> Storage;
  // Loads a file into the register as "Загрузить" does.
  std::function<void(const QString& file)> Open;
  // The name in the file box.
  std::function<QString()> FileName;
  // The file the register was last loaded from or saved to, as an absolute
  // name; empty when there is none.
  std::function<QString()> CurrentFile;
  // The register was written to a file.
  std::function<void(const SavedFile&)> Saved;
  // The window's work layout, which "Рабочий вид" turns on and off.
  WorkLayout* Layout = nullptr;
};
