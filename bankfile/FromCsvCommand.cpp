// bankfile from-csv IN.csv -o BANKFILE [--cut]
#include <CLI/CLI.hpp>

#include <memory>
#include <string>

#include "Commands.h"
#include "CsvToBankFile.h"
#include "FileBytes.h"
#include "Report.h"
#include "RussianCount.h"

namespace {

struct Options {
  std::string Csv;
  std::string Out;
  bool Cut = false;
};

// Writes the issue and its newline in one call and by length, so a NUL byte in a quoted text would
// not end the line early. The "bankfile: " prefix is left out, since the line begins with the
// CSV's own name.
void Print(const std::string& file, const CsvIssue& issue) {
  std::string line = FormatCsvIssue(file, issue);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// The first problems, then how many more: a file wrong on every one of a
// million lines gives a screenful, not a million lines.
void Print(const std::string& file, const CsvIssues& issues, std::string_view one,
           std::string_view few, std::string_view many) {
  for (const CsvIssue& issue : issues.First) Print(file, issue);
  // The three words are the Russian plural forms for 1, 2 and 5. With 25 errors of which 20 are
  // listed, this prints "и ещё 5 ошибок".
  if (issues.Unlisted() > 0) Report("и ещё " + RussianCount(issues.Unlisted(), one, few, many));
}

}  // namespace

// Opens the CSV, converts it into a temporary file and commits that file if no errors were found.
// Reading and writing have separate try blocks, so that a failure names the right file.
int ConvertCsvToBankFile(const std::string& csvFile, const std::string& outFile, bool cut) {
  // Initialised by position: exchanging Csv and Out in the struct would still compile and would
  // swap the two files.
  const Options options{csvFile, outFile, cut};
  // A pointer, so that the view can be opened inside the try block and still be there for the
  // conversion after it.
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
    // Records may already have been written when a later row turns out wrong, so errors are judged
    // after the call and not by whether anything was written.
    const CsvBanks banks = BanksFromCsv(csv->Bytes(), options.Cut, {},
                                        [&](std::string_view records) { out->Write(records); });
    // Warnings alone do not stop the write: a text cut under --cut is reported here and the status
    // is still 0.
    Print(options.Csv, banks.Warnings, "предупреждение", "предупреждения", "предупреждений");
    Print(options.Csv, banks.Errors, "ошибка", "ошибки", "ошибок");
    // Returning without Commit drops what was written and keeps the old file.
    if (!banks.Errors.Empty()) {
      Report(RussianCount(banks.Errors.Count, "ошибка", "ошибки", "ошибок") + "; " +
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

void AddFromCsvCommand(CLI::App& app, int& status) {
  // Shared with the callback below, which runs during the parse, when this function's locals are
  // gone.
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand("from-csv", "CSV в файл банков");
  command->add_option("CSV", options->Csv, "CSV со строкой заголовка")->required()->type_name("");
  command->add_option("-o,--output", options->Out, "файл банков, который записать")
      ->required()
      ->type_name("ФАЙЛ");
  command->add_flag("--cut", options->Cut,
                    "обрезать слишком длинные тексты по месту в записи (с предупреждением)");
  command->footer(
      "Первая строка - заголовок: Название, Адрес, Статус, Проценты, Капитал в любом порядке, без "
      "учёта\n"
      "регистра; дальше по банку в строке. Разделитель - запятая, точка с запятой или табуляция "
      "(по заголовку).\n"
      "Кодировка CSV: UTF-8 (с меткой BOM или без), UTF-16 с меткой BOM; файл не в UTF-8 читается "
      "как\n"
      "Windows-1251. Пустые столбцы в конце строк и строки из одних пустых ячеек пропускаются.\n"
      "Файл банков хранит тексты в Windows-1251: каждый знак текста должен в ней быть, а текст - "
      "помещаться\n"
      "в запись: название и адрес до 20 знаков, статус до 17 (или --cut).\n"
      "Проценты и капитал - целые десятичные числа; пустое поле - 0. Можно как в таблицах: 150 "
      "000,\n"
      "150000,00, 7%, 150 000 руб. (₽, р.); нельзя дробные, "
      "150,000 (тысячи или дробь?) и $ или 0x.\n"
      "Выводится не больше 20 ошибок, дальше - их число.\n"
      "При любой ошибке ничего не записывается, а существующий файл остаётся как был.\n"
      "Код выхода: 0 - записано, 1 - ошибки в CSV или файл не записан, 2 - ошибка в командной "
      "строке.");
  command->callback([options, &status] {
    status = ConvertCsvToBankFile(options->Csv, options->Out, options->Cut);
  });
}
