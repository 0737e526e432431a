#pragma once
// I/O errors of record files carry the run-time library's numeric codes, so
// that their messages read the same on every system.
#include <stdexcept>
#include <string>

namespace IoCode {
inline constexpr int FileNotFound = 2;
inline constexpr int InvalidFilename = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int ReadBeyondEnd = 100;
inline constexpr int DiskFull = 101;
inline constexpr int InvalidNumericInput = 106;
}  // namespace IoCode

// "Read beyond end of file" for 100, the table's texts for 2, 3, 4, 5, 101,
// 106, "I/O error N" for any other code.
std::string IoErrorMessage(int code);

class IoError : public std::runtime_error {
 public:
  // A run-time library code (IoCode); its message comes from IoErrorMessage.
  explicit IoError(int code);
  // An errno value, translated by meaning: ENOENT 2, ENAMETOOLONG 3,
  // EMFILE/ENFILE 4, EACCES/EPERM 5, ENOSPC 101. Any other error keeps its
  // own number and reads "I/O error N" (so EIO never reads as "File access
  // denied", although Linux numbers it 5).
  static IoError FromErrno(int err);

  int Code() const noexcept { return code_; }

 private:
  IoError(int code, const std::string& message);
  int code_;
};
