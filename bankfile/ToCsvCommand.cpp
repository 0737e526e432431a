// bankfile to-csv BANKFILE [-o OUT]
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BankCsvWriter.h"
#include "BankFileToCsv.h"
#include "BankRecord.h"
#include "Commands.h"
#include "FileBytes.h"
#include "Report.h"
#include "RussianCount.h"
#include "TaskCrew.h"

namespace {

struct Options {
  std::string BankFile;
  std::string Out;
};

// Records converted at a time, on every core: the CSV goes out in pieces
// of a few megabytes, in order, whatever the file's size.
constexpr std::size_t kRecordsAtATime = 65536;

// Converts every whole record, handing the CSV to `write` piece by piece.
template <class Write>
void Convert(std::string_view bytes, Write&& write) {
  std::string header;
  AppendCsvHeader(header);
  write(header);
  const std::size_t records = bytes.size() / bank_record::kSize;
  // Rounded up: 65537 records make two pieces, of 65536 and 1. No records make no pieces, and the
  // CSV is the header alone.
  const std::size_t count = (records + kRecordsAtATime - 1) / kRecordsAtATime;
  // Each task fills its own slot, and the loop below reads a slot after waiting for it, so the
  // slots need no lock.
  std::vector<std::string> pieces(count);
  // Buffers written out are used again: fresh ones would cost a page fault
  // every few kilobytes.
  std::vector<std::string> spare;
  std::mutex spareMutex;
  // Declared after the slots, the spare buffers and the mutex that its tasks use, so it is
  // destroyed before them, also when `write` throws.
  TaskCrew crew(count, [&](std::size_t k) {
    std::string csv;
    {
      const std::lock_guard<std::mutex> lock(spareMutex);
      if (!spare.empty()) {
        csv = std::move(spare.back());
        spare.pop_back();
      }
    }
    const std::size_t first = k * kRecordsAtATime;
    // The last piece may be short: of 70000 records, piece 1 starts at 65536 and takes 4464.
    const std::size_t n = std::min(records - first, kRecordsAtATime);
    // Rows are mostly shorter than their records' UTF-8; one growth at most.
    csv.clear();
    // 84 bytes a record, about 5.5 MB for a full piece. A used buffer keeps its capacity through
    // clear, so this allocates nothing when it is already large enough.
    csv.reserve(n * (bank_record::kSize + 16));
    AppendRecordsAsCsv(bytes.substr(first * bank_record::kSize, n * bank_record::kSize), csv);
    pieces[k] = std::move(csv);
  });
  for (std::size_t k = 0; k < count; ++k) {
    // Pieces may be finished in any order; waiting for them by number keeps the rows in the file's
    // order.
    crew.WaitFor(k, {});
    write(pieces[k]);
    const std::lock_guard<std::mutex> lock(spareMutex);
    spare.push_back(std::move(pieces[k]));
  }
}

}  // namespace

int ConvertBankFileToCsv(const std::string& bankFile, const std::string& outFile) {
  const Options options{bankFile, outFile};
  std::unique_ptr<FileView> in;
  try {
    in = std::make_unique<FileView>(options.BankFile);
  } catch (const std::system_error& e) {
    Report("не удалось прочитать " + Quoted(options.BankFile) + ": " + SystemReason(e.code()));
    return 1;
  }
  const std::string_view bytes = in->Bytes();
  // A tail gives a warning and leaves the status alone: 78 bytes are one record and 10 bytes
  // passed over.
  if (const std::size_t tail = bytes.size() % bank_record::kSize) {
    Report(options.BankFile + ": " + BytesCount(static_cast<std::int64_t>(tail)) +
           " после последней целой записи пропущены, как их пропускает загрузка");
  }
  if (options.Out.empty()) {
    bool failed = false;
    Convert(bytes, [&](const std::string& csv) {
      // After a short write the || skips the later ones, so nothing follows a gap in the output.
      failed = failed || std::fwrite(csv.data(), 1, csv.size(), stdout) != csv.size();
    });
    // Standard output is buffered, so a full disk may show only at the flush; without it the tool
    // could return 0 for a CSV that was cut off.
    if (failed || std::fflush(stdout) != 0) {
      Report("не удалось вывести CSV: " +
             SystemReason(std::error_code(errno, std::generic_category())));
      return 1;
    }
    return 0;
  }
  try {
    FileReplacer out(options.Out);
    // An exception from Write leaves Convert and passes over Commit, so a partial CSV never
    // replaces the old file.
    Convert(bytes, [&](const std::string& csv) { out.Write(csv); });
    out.Commit();
  } catch (const std::system_error& e) {
    Report("не удалось записать " + Quoted(options.Out) + ": " + SystemReason(e.code()));
    return 1;
  }
  return 0;
}

void AddToCsvCommand(CLI::App& app, int& status) {
  // CLI11 keeps references to these fields, so they must live until the parse, longer than this
  // call.
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand("to-csv", "файл банков в CSV (UTF-8, с заголовком)");
  command->add_option("BANKFILE", options->BankFile, "файл банков (записи по 68 байт)")
      ->required()
      ->type_name("");
  command
      ->add_option("-o,--output", options->Out,
                   "куда записать CSV (по умолчанию стандартный вывод)")
      ->type_name("ФАЙЛ");
  command->footer(
      "Строка заголовка: Название,Адрес,Статус,Проценты,Капитал; дальше по строке на запись, в "
      "порядке файла.\n"
      "Байты после последней целой записи пропускаются с предупреждением.\n"
      "Код выхода: 0 - готово, 1 - файл не прочитан или CSV не записан, 2 - ошибка в командной "
      "строке.");
  command->callback(
      [options, &status] { status = ConvertBankFileToCsv(options->BankFile, options->Out); });
}
