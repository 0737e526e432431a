#pragma once
// The problems found in a CSV file: each at the line where its row begins,
// the first few kept for the user and all of them counted, so that a file
// wrong on every line gives a short report rather than millions of lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One problem, at the line where its row begins (counted from 1). Field is
// the field's title, empty for a problem of the whole row or file.
struct CsvIssue {
  std::int64_t Line = 0;
  std::string Field;
  std::string What;
};

struct CsvIssues {
  static constexpr std::size_t kKept = 20;
  std::vector<CsvIssue> First;  // at most kKept
  std::int64_t Count = 0;

  void Add(std::int64_t line, std::string_view field, std::string what);
  bool Empty() const { return Count == 0; }
  // Counted but not kept.
  std::int64_t Unlisted() const { return Count - static_cast<std::int64_t>(First.size()); }
};

// "Banks.csv:7: Название: 23 байта, а в файле место для 20"
std::string FormatCsvIssue(std::string_view file, const CsvIssue& issue);

// Problems a message box lists; the rest are counted.
inline constexpr std::size_t kIssuesInBox = 10;
// A box's lines after its first sentence: "Строка 7, Название: …" for the
// first kIssuesInBox of `first`, then "и ещё N" for the rest of `count`.
std::string CsvIssueLines(const std::vector<CsvIssue>& first, std::int64_t count);
// "\nи ещё N" when `count` problems are more than `shown`, else nothing.
std::string MoreIssues(std::int64_t count, std::size_t shown);
