// bankfile to-csv BANKFILE [-o OUT]
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "BankFileToCsv.h"
#include "Commands.h"
#include "FileBytes.h"
#include "Report.h"
#include "RussianCount.h"

namespace {

struct Options {
  std::string BankFile;
  std::string Out;
};

int Run(const Options& options) {
  std::string bytes;
  try {
    bytes = ReadFileBytes(options.BankFile);
  } catch (const std::system_error& e) {
    Report("не удалось прочитать " + Quoted(options.BankFile) + ": " + SystemReason(e.code()));
    return 1;
  }
  std::string csv;
  if (const std::size_t tail = BankFileToCsv(bytes, csv)) {
    Report(options.BankFile + ": " + BytesCount(static_cast<std::int64_t>(tail)) +
           " после последней целой записи пропущены, как их пропускает загрузка");
  }
  if (options.Out.empty()) {
    if (std::fwrite(csv.data(), 1, csv.size(), stdout) != csv.size() || std::fflush(stdout) != 0) {
      Report("не удалось вывести CSV: " + SystemReason(std::error_code(errno, std::generic_category())));
      return 1;
    }
    return 0;
  }
  try {
    WriteFileReplacing(options.Out, csv);
  } catch (const std::system_error& e) {
    Report("не удалось записать " + Quoted(options.Out) + ": " + SystemReason(e.code()));
    return 1;
  }
  return 0;
}

}  // namespace

void AddToCsvCommand(CLI::App& app, int& status) {
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand("to-csv", "файл банков в CSV (UTF-8, с заголовком)");
  command->add_option("BANKFILE", options->BankFile, "файл банков (записи по 68 байт)")
      ->required()
      ->type_name("");
  command->add_option("-o,--output", options->Out, "куда записать CSV (по умолчанию стандартный вывод)")
      ->type_name("ФАЙЛ");
  command->footer(
      "Строка заголовка: Название,Адрес,Статус,Проценты,Капитал; дальше по строке на запись, в порядке файла.\n"
      "Байты после последней целой записи пропускаются с предупреждением.\n"
      "Код выхода: 0 - готово, 1 - файл не прочитан или CSV не записан, 2 - ошибка в командной строке.");
  command->callback([options, &status] { status = Run(*options); });
}
