#pragma once
// The benchmarks' clock: milliseconds since a start, and a shell command
// timed as a whole (a peer's run).
#include <chrono>
#include <cstdlib>
#include <string>

inline double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// -1 when the command fails.
inline double ShellMs(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  return std::system(command.c_str()) == 0 ? MsSince(start) : -1;
}
