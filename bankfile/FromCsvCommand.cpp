// bankfile from-csv IN.csv -o BANKFILE [--cut]
#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "BankCsvReader.h"
#include "Commands.h"
#include "FileBytes.h"
#include "Report.h"
#include "RussianCount.h"

namespace {

struct Options {
  std::string Csv;
  std::string Out;
  bool Cut = false;
};

void Print(const std::string& file, const CsvIssue& issue) {
  std::string line = FormatCsvIssue(file, issue);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

int Run(const Options& options) {
  std::unique_ptr<FileView> csv;
  try {
    csv = std::make_unique<FileView>(options.Csv);
  } catch (const std::system_error& e) {
    Report("не удалось прочитать " + Quoted(options.Csv) + ": " + SystemReason(e.code()));
    return 1;
  }
  // Records go to the temporary file as they come; it is renamed into place
  // only when the whole CSV passed.
  std::unique_ptr<FileReplacer> out;
  try {
    out = std::make_unique<FileReplacer>(options.Out);
    const CsvBanks banks =
        BanksFromCsv(csv->Bytes(), options.Cut, {}, [&](std::string_view records) { out->Write(records); });
    for (const CsvIssue& warning : banks.Warnings) Print(options.Csv, warning);
    for (const CsvIssue& error : banks.Errors) Print(options.Csv, error);
    if (!banks.Errors.empty()) {
      Report(RussianCount(static_cast<std::int64_t>(banks.Errors.size()), "ошибка", "ошибки", "ошибок") + "; " +
             Quoted(options.Out) + " не записан");
      return 1;
    }
    out->Commit();
  } catch (const std::system_error& e) {
    Report("не удалось записать " + Quoted(options.Out) + ": " + SystemReason(e.code()));
    return 1;
  }
  return 0;
}

}  // namespace

void AddFromCsvCommand(CLI::App& app, int& status) {
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand("from-csv", "CSV в файл банков");
  command->add_option("CSV", options->Csv, "CSV в UTF-8 со строкой заголовка")->required()->type_name("");
  command->add_option("-o,--output", options->Out, "файл банков, который записать")
      ->required()
      ->type_name("ФАЙЛ");
  command->add_flag("--cut", options->Cut, "обрезать слишком длинные тексты по месту в записи (с предупреждением)");
  command->footer(
      "Первая строка: Название,Адрес,Статус,Проценты,Капитал; дальше по банку в строке, по пять полей.\n"
      "Тексты должны быть в кодировке Windows-1251 и помещаться в запись: название и адрес до 20 знаков,\n"
      "статус до 17. Проценты и капитал - целые числа; пустое поле - 0.\n"
      "При любой ошибке ничего не записывается, а существующий файл остаётся как был.\n"
      "Код выхода: 0 - записано, 1 - ошибки в CSV или файл не записан, 2 - ошибка в командной строке.");
  command->callback([options, &status] { status = Run(*options); });
}
