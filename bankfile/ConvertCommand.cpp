// bankfile convert IN -o OUT [--cut]: any register file to any, each
// format told by its file's name as the window tells it.
#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <system_error>

#include "AnyRegisterFile.h"
#include "BankFields.h"
#include "BankRecord.h"
#include "Commands.h"
#include "CsvRegisterLoad.h"
#include "FileBytes.h"
#include "IoError.h"
#include "MessageBox.h"
#include "RegisterFormat.h"
#include "Report.h"
#include "RussianCount.h"
#include "SaveRegister.h"
#include "Storage.h"
#include "TextFitMessage.h"
#include "WorkbookWriter.h"

namespace {

struct Options {
  std::string In;
  std::string Out;
  bool Cut = false;
};

// The register filled from IN, all or nothing; false (problems reported)
// when it could not be.
bool Load(const Options& options, BanksStorage& storage) {
  // The name decides, not the contents: "OUT.XLSX" is a workbook and "out.dat" a bank file.
  const RegisterFormat format = FormatOfName(options.In);
  std::size_t size = 0;
  try {
    // The view lasts for this statement alone. It gives the size for the tail warning below, and a
    // file that cannot be opened is reported here with the system's reason before a loader runs.
    size = FileView(options.In).Bytes().size();
  } catch (const std::system_error& e) {
    Report("не удалось прочитать " + Quoted(options.In) + ": " + SystemReason(e.code()));
    return false;
  }
  try {
    if (format == RegisterFormat::Csv) {
      const CsvLoadResult result = LoadFromCsvFile(storage, options.In);
      if (result.ProblemCount == 0) return true;
      for (const CsvIssue& issue : result.Problems) {
        const std::string line = FormatCsvIssue(options.In, issue) + "\n";
        // Written directly and not through Report, because these lines begin with the CSV's name
        // and row, not with "bankfile: ".
        std::fwrite(line.data(), 1, line.size(), stderr);
      }
      // Problems may hold fewer issues than ProblemCount tells of; with 25 found and 20 listed,
      // the next line reports the other 5.
      const std::int64_t unlisted =
          result.ProblemCount - static_cast<std::int64_t>(result.Problems.size());
      if (unlisted > 0) Report("и ещё " + RussianCount(unlisted, "ошибка", "ошибки", "ошибок"));
      Report(RussianCount(result.ProblemCount, "ошибка", "ошибки", "ошибок") + "; " +
             Quoted(options.Out) + " не записан");
      return false;
    }
    // A warning, not an error: a file of 146 bytes has two records of 68 and a tail of 10, and the
    // load goes on.
    if (format == RegisterFormat::BankFile && size % bank_record::kSize != 0) {
      Report(options.In + ": " + BytesCount(static_cast<std::int64_t>(size % bank_record::kSize)) +
             " после последней целой записи пропущены, как их пропускает загрузка");
    }
    // What the window shows in a box goes to standard error here.
    const MessageBoxHandler before =
        SetMessageBoxHandler([&](const std::string& text, MessageKind) {
          // A box text may have several lines; with the breaks turned into spaces it stays one
          // message line.
          std::string line = text;
          for (char& c : line)
            if (c == '\n') c = ' ';
          Report(options.In + ": " + line);
        });
    bool loaded = false;
    try {
      loaded = LoadAnyRegisterFile(storage, options.In);
    } catch (...) {
      // The former handler comes back on this path too, so that the temporary one, which refers to
      // this call's options, does not outlast the load.
      SetMessageBoxHandler(before);
      throw;
    }
    SetMessageBoxHandler(before);
    if (!loaded) Report(Quoted(options.Out) + " не записан");
    return loaded;
  } catch (const IoError& e) {
    Report("не удалось прочитать " + Quoted(options.In) + ": " + e.what());
    return false;
  }
}

// A bank file takes texts only up to their rooms, in Windows-1251: as
// from-csv, an error unless --cut, which cuts them with a warning.
bool FitsBankFile(const Options& options, const BanksStorage& storage) {
  const UnfitTexts unfit = FindUnfitTexts(storage);
  if (unfit.Count == 0) return true;
  // One text is described in full, with its row, column and reason; the others show up just in the
  // count that follows.
  const std::string first = options.In + ": банк " + std::to_string(unfit.Row) + ": " +
                            std::string(bank_fields::kTitles[unfit.Field]) + ": " +
                            TextFitMessage(unfit.Fit, bank_fields::kAreas[unfit.Field], unfit.Text);
  const std::string count = RussianCount(unfit.Count, "текст не помещается", "текста не помещаются",
                                         "текстов не помещаются") +
                            " в запись";
  // The storage is const here, so --cut changes no text at this point: it turns the refusal into a
  // warning and lets the write go ahead.
  if (options.Cut) {
    Report(first);
    Report(count + ": обрезаны по месту, знаки не из Windows-1251 стали «?»");
    return true;
  }
  Report(first);
  Report(count + "; " + Quoted(options.Out) + " не записан (обрезать их: --cut)");
  return false;
}

// Chooses the route by the two formats and returns the exit status, 0 or 1. CSV to bank file and
// bank file to CSV go straight through the functions shared with the other commands; the remaining
// pairs, those of one format to itself included, fill the register first and write from it.
int Run(const Options& options) {
  const RegisterFormat in = FormatOfName(options.In);
  const RegisterFormat out = FormatOfName(options.Out);
  // The ways of from-csv and to-csv, with their checks and messages.
  if (in == RegisterFormat::Csv && out == RegisterFormat::BankFile)
    return ConvertCsvToBankFile(options.In, options.Out, options.Cut);
  if (in == RegisterFormat::BankFile && out == RegisterFormat::Csv)
    return ConvertBankFileToCsv(options.In, options.Out);

  BanksStorage storage(0);
  // Loading and the fit check both come before the replacer is made, so a refused input never
  // touches the output.
  if (!Load(options, storage)) return 1;
  if (out == RegisterFormat::BankFile && !FitsBankFile(options, storage)) return 1;
  try {
    // The bytes reach the file's real name at Commit. An exception from building or writing skips
    // that call, and an existing output stays as it was.
    FileReplacer file(options.Out);
    const auto write = [&](std::string_view bytes) { file.Write(bytes); };
    if (out == RegisterFormat::Xlsx || out == RegisterFormat::Ods) {
      workbook::Build(storage, out, nullptr, write);
    } else {
      BuildRegisterFile(storage, out, nullptr, write);
    }
    file.Commit();
  } catch (const std::system_error& e) {
    Report("не удалось записать " + Quoted(options.Out) + ": " + SystemReason(e.code()));
    return 1;
  }
  return 0;
}

}  // namespace

void AddConvertCommand(CLI::App& app, int& status) {
  // The parser fills these fields after this function has returned, so the callback's copy of the
  // pointer has to keep them alive; `status` is held by reference and must outlive the parse as
  // well.
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand(
      "convert", "файл банков, CSV или книгу (.xlsx, .ods) в любой из этих видов");
  // The empty type name keeps CLI11's English "TEXT" out of the help.
  command->add_option("IN", options->In, "что прочитать")->required()->type_name("");
  command->add_option("-o,--output", options->Out, "что записать")->required()->type_name("ФАЙЛ");
  command->add_flag("--cut", options->Cut,
                    "в файл банков: обрезать слишком длинные тексты по месту (с предупреждением)");
  command->footer(
      "Вид файла - по его имени, в любом регистре: .csv - CSV, .xlsx - книга Excel, .ods - книга\n"
      "OpenDocument, любое другое - файл банков (записи по 68 байт).\n"
      "CSV читается как в from-csv и пишется как в to-csv (UTF-8, с заголовком). Книга пишется "
      "листом\n"
      "«Банки» с заголовком (жирный, закреплён, с фильтром), проценты и капитал - числами; больше\n"
      "1 048 575 банков - дальше на листах «Банки (2)», «Банки (3)» и так далее.\n"
      "В файл банков тексты идут в Windows-1251: название и адрес до 20 знаков, статус до 17 "
      "(или --cut).\n"
      "При любой ошибке ничего не записывается, а существующий файл остаётся как был.\n"
      "Код выхода: 0 - записано, 1 - ошибки в файле или файл не записан, 2 - ошибка в командной "
      "строке.");
  command->callback([options, &status] { status = Run(*options); });
}
