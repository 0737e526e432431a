/*
 * Writes the tool's messages to standard error and words the common system errors in Russian.
 */
#include "Report.h"

#include <cerrno>
#include <cstdio>

// The line is put together first, so that it goes out in one write, not three.
void Report(std::string_view line) {
  std::string text = "bankfile: ";
  text += line;
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
}

// Looks at the number alone, so it expects errno values. A value not listed gets the error
// category's own text, which may not be Russian.
std::string SystemReason(const std::error_code& error) {
  switch (error.value()) {
    case ENOENT:
      return "нет такого файла или папки";
    case EACCES:
    case EPERM:
      return "нет прав доступа";
    case EISDIR:
      return "это папка, а не файл";
    case ENOTDIR:
      return "часть пути не папка";
    case ENOSPC:
      return "на диске нет места";
    case EDQUOT:
      return "исчерпана дисковая квота";
    case EFBIG:
      return "файл слишком велик";
    case EROFS:
      return "файловая система только для чтения";
    case ENAMETOOLONG:
      return "слишком длинное имя";
    case EIO:
      return "ошибка ввода-вывода";
    default:
      return error.message();
  }
}
