#pragma once
// Real reads of one file that fail or change the file under the reader, for
// the fault tests: this test program's own read() stands in front of the C
// library's and passes every other read through untouched.
#include <filesystem>
#include <functional>

class ReadFaults {
 public:
  // Before the nth read (counted from 0) of `file` (matched by its inode, so
  // any name or descriptor of it counts), `before` runs; when it returns an
  // errno value other than 0, that read fails with it instead.
  ReadFaults(const std::filesystem::path& file, int nth, std::function<int()> before);
  ~ReadFaults();
  ReadFaults(const ReadFaults&) = delete;
  ReadFaults& operator=(const ReadFaults&) = delete;

  // Reads of the file so far.
  int Reads() const;
};
