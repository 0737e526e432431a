#pragma once
// Each command registers itself as a subcommand; running it sets the exit
// status.
#include <string>

namespace CLI {
class App;
}

void AddToCsvCommand(CLI::App& app, int& status);
void AddFromCsvCommand(CLI::App& app, int& status);
void AddCheckCommand(CLI::App& app, int& status);
void AddConvertCommand(CLI::App& app, int& status);

// The conversions that convert shares with from-csv and to-csv; they return
// the exit status. ConvertBankFileToCsv writes to standard output when
// `outFile` is empty.
int ConvertCsvToBankFile(const std::string& csvFile, const std::string& outFile, bool cut);
int ConvertBankFileToCsv(const std::string& bankFile, const std::string& outFile);
