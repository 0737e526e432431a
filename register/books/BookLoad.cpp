/*
 * Loads a workbook's banks into the register, all or nothing. Both entry points hand Load a
 * callable that opens the archive; the reader for the format then fills a BookTable, whose banks
 * are moved into the storage only if no problem was counted. Problems and refusals come back in
 * the result, from which the user's message is worded.
 */
#include "BookLoad.h"

#include <algorithm>
#include <new>

#include "BookArchive.h"
#include "BookReaders.h"
#include "BookRefusal.h"
#include "BookTable.h"
#include "CsvIssues.h"
#include "CsvRegisterLoad.h"
#include "RussianCount.h"
#include "Storage.h"

namespace {

template <class Open>
BookLoadResult Load(BanksStorage& storage, RegisterFormat format, Progress* progress,
                    std::int64_t mostBanks, std::size_t blockBytes, const Open& open) {
  BookLoadResult result;
  // A refusal or a lack of memory becomes the result's text; other exceptions pass through to the
  // caller. The storage is assigned last, so it is untouched in either case.
  try {
    const BookArchive archive = open();
    // Built aside, so that a problem or a cancel leaves the register whole.
    BookTable table(mostBanks);
    if (format == RegisterFormat::Ods) {
      ReadOds(archive, table, progress, blockBytes);
    } else {
      ReadXlsx(archive, table, progress, blockBytes);
    }
    const BookProblems& problems = table.Problems();
    result.ProblemCount = problems.Count;
    result.Problems = problems.First;
    if (!problems.Empty()) return result;
    // Counted before the move, after which the table's banks can't be relied on.
    result.Banks = table.Banks().Count();
    storage = std::move(table.Banks());
  } catch (const BookRefusal& refusal) {
    result.Refusal = refusal.what();
  } catch (const std::bad_alloc&) {
    result.Refusal = "книга слишком велика: для её банков не хватает памяти";
  }
  return result;
}

}  // namespace

BookLoadResult LoadFromWorkbook(BanksStorage& storage, const std::filesystem::path& file,
                                RegisterFormat format, Progress* progress, std::int64_t mostBanks) {
  if (!OpensOrWarns(file)) {
    BookLoadResult result;
    result.Opened = false;
    return result;
  }
  // The archive is opened by the callable, within Load's try, so that a refusal thrown while
  // opening is caught there too.
  return Load(storage, format, progress, mostBanks, kBookBlockBytes,
              [&] { return BookArchive(file); });
}

BookLoadResult LoadFromWorkbookBytes(BanksStorage& storage, std::string_view bytes,
                                     RegisterFormat format, Progress* progress,
                                     std::int64_t mostBanks, std::size_t blockBytes) {
  return Load(storage, format, progress, mostBanks, blockBytes, [&] { return BookArchive(bytes); });
}

std::string BookProblemsMessage(const std::filesystem::path& file, const BookLoadResult& result) {
  std::string text = "Файл «" + file.filename().string() + "» не загружен, банки остались прежними";
  if (!result.Refusal.empty()) return text + ": " + result.Refusal + ".";
  text += ": " + RussianCount(result.ProblemCount, "ошибка", "ошибки", "ошибок") + ".";
  // The list may be shorter than ProblemCount, so MoreIssues gets the full count and the number
  // shown.
  const std::size_t shown = std::min(result.Problems.size(), kIssuesInBox);
  for (std::size_t i = 0; i < shown; ++i) text += "\n" + result.Problems[i];
  return text + MoreIssues(result.ProblemCount, shown);
}
