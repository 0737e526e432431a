/*
 * Turns codes into messages and errno values into codes; both public ways to make an IoError end
 * in the private constructor, which takes its text as given.
 */
#include "IoError.h"

#include <cerrno>

std::string IoErrorMessage(int code) {
  switch (code) {
    case IoCode::FileNotFound:
      return "File not found";
    case IoCode::InvalidFilename:
      return "Invalid filename";
    case IoCode::TooManyOpenFiles:
      return "Too many open files";
    case IoCode::AccessDenied:
      return "File access denied";
    case IoCode::ReadBeyondEnd:
      return "Read beyond end of file";
    case IoCode::DiskFull:
      return "Disk full";
    case IoCode::InvalidNumericInput:
      return "Invalid numeric input";
    default:
      return "I/O error " + std::to_string(code);
  }
}

IoError::IoError(int code) : IoError(code, IoErrorMessage(code)) {}

IoError::IoError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

IoError IoError::FromErrno(int err) {
  switch (err) {
    case ENOENT:
      return IoError(IoCode::FileNotFound);
    case ENAMETOOLONG:
      return IoError(IoCode::InvalidFilename);
    case EMFILE:
    case ENFILE:
      return IoError(IoCode::TooManyOpenFiles);
    case EACCES:
    case EPERM:
      return IoError(IoCode::AccessDenied);
    case ENOSPC:
      return IoError(IoCode::DiskFull);
    default:
      // Bypasses IoErrorMessage, where a raw errno could match an IoCode. Code() still returns the
      // raw number, so on Linux 5 may be EIO or AccessDenied, and only the text tells them apart.
      return IoError(err, "I/O error " + std::to_string(err));
  }
}
