#include "RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "IoError.h"

namespace {

// About a mebibyte per read call.
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

// "File not open" in the run-time library's numbering.
constexpr int kFileNotOpen = 103;

}  // namespace

RecordFile::RecordFile(std::size_t record_size) : record_size_(record_size > 0 ? record_size : 1) {}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

int RecordFile::Open(const std::filesystem::path& file) {
  if (fd_ >= 0) return IoCode::TooManyOpenFiles;
  const std::string& name = file.native();
  // A zero byte would silently cut the name short and open another file.
  if (name.empty()) return IoCode::FileNotFound;
  if (name.find('\0') != std::string::npos) return IoCode::InvalidFilename;
  // Non-blocking only so that a named pipe cannot hang the open; it is
  // refused below like every other file that is not a regular one.
  int fd;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return IoError::FromErrno(errno).Code();
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    const int err = errno;
    ::close(fd);
    return IoError::FromErrno(err).Code();
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return IoCode::AccessDenied;
  }
  fd_ = fd;
  records_read_ = 0;
  records_known_ = info.st_size / static_cast<std::int64_t>(record_size_);
  buffer_pos_ = buffer_end_ = 0;
  return 0;
}

std::int64_t RecordFile::CheckSize() {
  if (fd_ < 0) throw IoError(kFileNotOpen);
  struct stat info;
  if (::fstat(fd_, &info) != 0) throw IoError::FromErrno(errno);
  records_known_ = info.st_size / static_cast<std::int64_t>(record_size_);
  return std::max<std::int64_t>(records_known_ - records_read_, 0);
}

bool RecordFile::Eof() {
  if (buffer_pos_ < buffer_end_) return false;
  return CheckSize() == 0;
}

std::int64_t RecordFile::RecordsAhead() {
  if (fd_ < 0) return 0;
  return static_cast<std::int64_t>((buffer_end_ - buffer_pos_) / record_size_) +
         std::max<std::int64_t>(records_known_ - records_read_, 0);
}

void RecordFile::Fill() {
  std::int64_t ahead = records_known_ - records_read_;
  if (ahead <= 0) ahead = CheckSize();
  // Reading past the end is what the caller asked for; the run-time reports
  // it the same way as a record cut short.
  if (ahead <= 0) throw IoError(IoCode::ReadBeyondEnd);
  const std::int64_t per_buffer =
      static_cast<std::int64_t>(std::max<std::size_t>(kBufferBytes / record_size_, 1));
  const std::size_t want = static_cast<std::size_t>(std::min(ahead, per_buffer)) * record_size_;
  if (buffer_.size() < want) buffer_.resize(want);
  buffer_pos_ = buffer_end_ = 0;
  std::size_t got = 0;
  while (got < want) {
    const ssize_t n = ::read(fd_, buffer_.data() + got, want - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError::FromErrno(errno);
    }
    // The file was shortened after its size was checked.
    if (n == 0) throw IoError(IoCode::ReadBeyondEnd);
    got += static_cast<std::size_t>(n);
  }
  buffer_end_ = want;
  records_read_ += static_cast<std::int64_t>(want / record_size_);
}

void RecordFile::Read(char* record) {
  if (fd_ < 0) throw IoError(kFileNotOpen);
  if (buffer_pos_ >= buffer_end_) Fill();
  std::memcpy(record, buffer_.data() + buffer_pos_, record_size_);
  buffer_pos_ += record_size_;
}

void RecordFile::Close() {
  if (fd_ < 0) throw IoError(kFileNotOpen);
  const int fd = fd_;
  fd_ = -1;
  buffer_pos_ = buffer_end_ = 0;
  std::vector<char>().swap(buffer_);
  // After EINTR the descriptor is gone on Linux; retrying could close
  // someone else's.
  if (::close(fd) != 0 && errno != EINTR) throw IoError::FromErrno(errno);
}
