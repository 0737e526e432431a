/*
 * Counts problems while keeping only the first of them, and words them either as one line led by
 * the file name or as the lines of a message box.
 */
#include "CsvIssues.h"

#include <algorithm>

#include "RussianCount.h"

void CsvIssues::Add(std::int64_t line, std::string_view field, std::string what) {
  // Counted even when First is full, so that the totals stay right.
  ++Count;
  if (First.size() < kKept) First.push_back({line, std::string(field), std::move(what)});
}

std::string FormatCsvIssue(std::string_view file, const CsvIssue& issue) {
  std::string out(file);
  out += ':';
  out += std::to_string(issue.Line);
  out += ": ";
  if (!issue.Field.empty()) {
    out += issue.Field;
    out += ": ";
  }
  out += issue.What;
  return out;
}

std::string CsvIssueLines(const std::vector<CsvIssue>& first, std::int64_t count) {
  std::string text;
  const std::size_t shown = std::min(first.size(), kIssuesInBox);
  for (std::size_t i = 0; i < shown; ++i) {
    const CsvIssue& problem = first[i];
    text += "\nСтрока " + std::to_string(problem.Line);
    if (!problem.Field.empty()) text += ", " + problem.Field;
    text += ": " + problem.What;
  }
  return text + MoreIssues(count, shown);
}

std::string MoreIssues(std::int64_t count, std::size_t shown) {
  // With 25 problems, 20 are kept and 10 shown, so the rest is 15.
  const std::int64_t rest = count - static_cast<std::int64_t>(shown);
  return rest > 0 ? "\nи ещё " + GroupedCount(rest) : std::string();
}
