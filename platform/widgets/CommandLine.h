#pragma once
// The programs' command line, read before any application object exists, so
// that --help and --version answer without a display. Every text is Russian.
#include <QString>
#include <optional>

struct ProgramInfo {
  QString Name;     // "Ledgerow"
  QString Version;  // "1.0"
  QString Summary;  // one line: what the program is
  // The file argument's description, lines split by "\n"; empty when the
  // program takes none.
  QString FileArgument;
};

struct CommandLine {
  // Set when the program is to end at once with this status: 0 after --help
  // or --version (printed on standard output), 2 after a wrong command line
  // (said on standard error).
  std::optional<int> ExitStatus;
  // The file named, as the system gave its bytes; empty when none.
  QString File;
};

[[nodiscard]] CommandLine ParseCommandLine(int argc, char** argv, const ProgramInfo& program);

// What --help prints.
QString HelpText(const ProgramInfo& program);
