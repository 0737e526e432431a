#pragma once
// Files of fixed-size records, read front to back: open with a result code,
// end-of-file test, read one record, close. Everything after the open throws
// IoError.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

// What a reader of records needs; RecordFile reads a real file, and tests put
// sources that fail on purpose in its place.
class RecordSource {
 public:
  virtual ~RecordSource() = default;

  // True when no whole record is left after the current position, at the
  // size the file has now.
  virtual bool Eof() = 0;
  // Reads the next whole record into `record` (the record size in bytes);
  // IoError 100 when the file ends inside it.
  virtual void Read(char* record) = 0;
  virtual void Close() = 0;
  // The number of whole records still to come as far as known now, for
  // reserving room; 0 when unknown.
  virtual std::int64_t RecordsAhead() { return 0; }
};

class RecordFile final : public RecordSource {
 public:
  explicit RecordFile(std::size_t record_size);
  // Closes a file still open, quietly: an error already on its way matters
  // more than one from closing.
  ~RecordFile() override;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens an existing regular file for reading only (never creating one).
  // Returns 0, or the I/O code of the reason it cannot be opened.
  [[nodiscard]] int Open(const std::filesystem::path& file);
  bool IsOpen() const { return fd_ >= 0; }

  // Whole records are read several at a time, but only those present at
  // the latest size check; the size is checked again whenever the buffered
  // ones are used up, so records appended meanwhile are read too.
  bool Eof() override;
  void Read(char* record) override;
  void Close() override;
  std::int64_t RecordsAhead() override;

 private:
  // Records present beyond those read into the buffer so far.
  std::int64_t CheckSize();
  void Fill();

  std::size_t record_size_;
  int fd_ = -1;
  std::int64_t records_read_ = 0;   // from the file into the buffer
  std::int64_t records_known_ = 0;  // present at the latest size check
  std::vector<char> buffer_;
  std::size_t buffer_pos_ = 0;
  std::size_t buffer_end_ = 0;
};
