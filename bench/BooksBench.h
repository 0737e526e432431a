#pragma once
// "Сохранить как…" of a workbook against the programs people write
// workbooks with, in one run: the .xlsx against libxlsxwriter in its
// constant-memory mode, the .ods against LibreOffice, each on all cores and
// on two (taskset -c 0-1), and the window's longest stretch without events
// while it saves.
#include <cstdint>

// Runs in a process of its own (ledger_bench --books FILE BANKS), FILE a
// bank file of BANKS records: the window loads and sorts it, then saves it
// as .xlsx and as .ods, twice each, alternating; prints "kind name value"
// lines.
int RunBooksWindow(const char* file, std::int32_t banks);

// ledger_bench --books-figures FILE BANKS: the same banks written by the
// peers (from a tab-separated copy and a CSV copy made beforehand), the
// window's saves in children, and the table of figures and goals.
int RunBooksFigures(const char* self, const char* file, std::int32_t banks);
