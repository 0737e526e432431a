/*
 * Counts every problem but stores the text of only the first kKept, and joins a stored one with
 * its file name for display.
 */
#include "CsvIssues.h"

void CsvIssues::Add(std::int64_t line, std::string_view field, std::string what) {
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
