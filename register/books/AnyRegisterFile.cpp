#include "AnyRegisterFile.h"

#include "LoadRegisterFile.h"
#include "SaveRegister.h"
#include "WorkbookWriter.h"

bool LoadAnyRegisterFile(BanksStorage& storage, const std::filesystem::path& file,
                         Progress* progress) {
  return LoadRegisterFile(storage, file, progress);
}

void SaveAnyRegister(const BanksStorage& storage, const std::filesystem::path& file,
                     RegisterFormat format, Progress* progress) {
  switch (format) {
    case RegisterFormat::BankFile:
    case RegisterFormat::Csv:
      SaveRegister(storage, file, format, progress);
      return;
    case RegisterFormat::Xlsx:
    case RegisterFormat::Ods:
      workbook::Save(storage, file, format, progress);
      return;
  }
}
