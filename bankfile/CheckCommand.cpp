// bankfile check BANKFILE
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "BankFileCheck.h"
#include "Commands.h"
#include "FileBytes.h"
#include "Report.h"
#include "RussianCount.h"

namespace {

// Written by length, so a NUL or a percent sign in the line goes out as it is.
void Print(const std::string& line) { std::fwrite(line.data(), 1, line.size(), stdout); }

// Returns the exit status: 2 when the file can't be read, 1 when there are findings, 0 when there
// are none. Findings are this command's result and go to standard output; a failed read goes to
// standard error and prints no record count.
int Run(const std::string& file) {
  std::string bytes;
  try {
    bytes = ReadFileBytes(file);
  } catch (const std::system_error& e) {
    Report("не удалось прочитать " + Quoted(file) + ": " + SystemReason(e.code()));
    return 2;
  }
  const BankFileCheck check = CheckBankFile(bytes);
  Print(file + ": " + RussianCount(check.Records, "запись", "записи", "записей") + "\n");
  for (const BankFileFinding& finding : check.Findings)
    Print(file + ": " + FormatFinding(finding) + "\n");
  if (check.Findings.empty()) Print(file + ": замечаний нет\n");
  std::fflush(stdout);
  return check.Findings.empty() ? 0 : 1;
}

}  // namespace

void AddCheckCommand(CLI::App& app, int& status) {
  // The callback runs during parsing, after this function has returned, so it shares ownership of
  // the string that the option fills. `status` is held by reference and must outlive the parse.
  auto file = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand("check", "проверить файл банков");
  command->add_option("BANKFILE", *file, "файл банков (записи по 68 байт)")
      ->required()
      ->type_name("");
  command->footer(
      "Печатает число записей и всё, что \"Загрузить\" пропускает молча: байты после последней "
      "целой\n"
      "записи, длины текстов больше места в записи, CR, LF и NUL внутри текстов.\n"
      "Код выхода: 0 - замечаний нет, 1 - есть замечания, 2 - файл не прочитан или ошибка в "
      "командной строке.");
  command->callback([file, &status] { status = Run(*file); });
}
