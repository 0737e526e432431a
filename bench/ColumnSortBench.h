#pragma once
// Sorting by a column's title at ten million banks, through the window: the
// name sort against "Отсортировать по капиталу", against `sort -s -t, -k1,1`
// of the same banks' CSV under a Russian UTF-8 locale and against pandas'
// stable sort_values of the loaded frame, and its peak memory against the
// register's own.
#include <cstdint>
#include <map>
#include <string>

// In a process of its own (ledger_bench --column-sort FILE BANKS): loads the
// bank file in the window, clicks "Название" (on the file's order), then
// "Отсортировать по капиталу", then "Название" again (now on banks spread
// by the capital sort); prints "kind name value" lines.
int RunColumnSortWindow(const char* file, std::int32_t banks);

// The whole comparison for a bank file of BANKS records: the window run in
// a child, then the CSV's sort(1) and pandas; prints the table.
int RunColumnSortFigures(const char* self, const std::string& file, std::int32_t banks);
