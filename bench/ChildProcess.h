#pragma once
// Figures measured in processes of their own, so that each starts with the
// memory a user's process starts with.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// "kind name value" lines of a child's output, keyed "kind name"; "exit"
// is pclose's status. Closes the pipe.
std::map<std::string, double> ReadFigures(FILE* pipe);
// The same of a shell command's output; empty when it cannot start.
std::map<std::string, double> InChild(const std::string& command);
// Runs a program (looked up in PATH unless the name has a slash) and waits:
// its exit status, or -1.
int RunProgram(std::vector<std::string> args);
