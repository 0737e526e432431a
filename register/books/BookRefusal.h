#pragma once
// A workbook that cannot be read at all: not a workbook, a damaged or
// encrypted one, one too large. The text says why, in the user's terms.
#include <stdexcept>
#include <string>

class BookRefusal : public std::runtime_error {
 public:
  explicit BookRefusal(const std::string& why) : std::runtime_error(why) {}
};
