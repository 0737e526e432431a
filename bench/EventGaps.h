#pragma once
// How long the register window goes without processing events during each
// long command, at a size given: the longest gap between two turns of the
// event loop, the time from the click to the progress dialog, and
// "Сохранить как…" against "Загрузить" of the file it wrote.
#include <cstdint>
#include <map>
#include <string>

// Runs in a process of its own (ledger_bench --gaps FILE BANKS), FILE a bank
// file of BANKS records; prints "kind name value" lines.
int RunEventGaps(const char* file, std::int32_t banks);

// The figures of such a run as a table, with the goals.
void PrintEventGaps(const std::map<std::string, double>& figures, const char* what);
