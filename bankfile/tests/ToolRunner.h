#pragma once
// Runs the built bankfile as a process in a folder of its own, capturing
// what it writes to standard output and standard error.
#include <string>
#include <vector>

struct ToolResult {
  int Status = -1;  // the exit status; -1 when it did not exit normally
  std::string Out;
  std::string Err;
};

// argv[0] is the tool; `shell` runs the line through /bin/sh -c instead,
// with $BANKFILE naming the tool.
ToolResult RunTool(const std::string& folder, const std::vector<std::string>& args);
ToolResult RunShell(const std::string& folder, const std::string& line);
