#pragma once
// Each command registers itself as a subcommand; running it sets the exit
// status.
namespace CLI {
class App;
}

void AddToCsvCommand(CLI::App& app, int& status);
void AddFromCsvCommand(CLI::App& app, int& status);
void AddCheckCommand(CLI::App& app, int& status);
