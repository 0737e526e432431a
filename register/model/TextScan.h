#pragma once
// Whether a text may occur anywhere in a large block of bytes, any case:
// each position of the pattern allows the byte of the text's lower-case and
// of its upper-case form. Without false negatives, so that "no" is a sure
// "no hit"; a "yes" is checked bank by bank.
#include <array>
#include <string_view>
#include <vector>

class BytePattern {
 public:
  // `lower` and `upper` of the same length, position by position.
  BytePattern(std::string_view lower, std::string_view upper);
  bool FoundIn(std::string_view bytes) const;

 private:
  std::vector<std::array<bool, 256>> allowed_;
  std::size_t anchor_ = 0;
  unsigned char a_ = 0, b_ = 0;
};
