#pragma once
// "Сохранить как…" of a large register against the disk's own time, and
// the bankfile tool against the tool as it was before it used both cores.
#include <cstdint>
#include <map>
#include <string>

class QAction;
class TForm1;

// Runs in a process of its own (ledger_bench --save FILE BANKS), FILE a bank
// file of BANKS records: the register window loads and sorts it, saves it as
// a bank file and as CSV, and `dd … conv=fsync` copies a file of each size,
// twice each, alternating; prints "kind name value" lines.
int RunSaveBench(const char* file, std::int32_t banks);

// In the window: "Создать" with 1, "Загрузить" of FILE, "Отсортировать по
// капиталу", as a user saves a register; the "Сохранить как…" action.
QAction* LoadSortedForSaving(TForm1& form, const char* file);

// ledger_bench --tools FILE OLD_BANKFILE: to-csv of FILE and from-csv of its
// CSV by this bankfile and by OLD_BANKFILE, alternately, twice each.
int RunToolsBench(const char* file, const char* oldTool);

// The figures of both runs with their goals (tools: empty when not run).
void PrintSaveAndTools(const std::map<std::string, double>& save,
                       const std::map<std::string, double>& tools);
