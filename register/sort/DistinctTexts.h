#pragma once
// The distinct texts among many, each known by a number: registers repeat
// their statuses, streets and names, so the costly work per text (its
// collation key) is done once per distinct text. The texts are not copied;
// they must outlive the table.
#include <cstdint>
#include <string_view>
#include <vector>

class DistinctTexts {
 public:
  struct Text {
    const char* Data;
    std::uint32_t Size;
    bool Utf8;
    std::uint64_t Hash;
    std::string_view View() const { return {Data, Size}; }
  };

  DistinctTexts();

  // The number of the text, a new one (the count so far) when it is new.
  // The same characters in the two encodings count as two texts.
  std::uint32_t Find(std::string_view text, bool utf8) {
    return Find(text, utf8, Hash(text, utf8));
  }
  std::uint32_t Find(std::string_view text, bool utf8, std::uint64_t hash);

  std::uint32_t Count() const { return static_cast<std::uint32_t>(texts_.size()); }
  const Text& operator[](std::uint32_t id) const { return texts_[id]; }

  static std::uint64_t Hash(std::string_view text, bool utf8);

 private:
  void Grow();

  std::vector<Text> texts_;
  // Per slot: the hash's top half, then the text's number + 1 (0: empty).
  std::vector<std::uint64_t> slots_;
  std::uint64_t mask_;
};
