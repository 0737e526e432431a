#pragma once
// Sort keys of texts in Russian alphabetical order, as ICU's collation for
// the Russian locale gives it: two texts compare as their keys do with
// strcmp (or memcmp up to the shorter key). A key is computed once per
// text, so sorting millions never asks the collator about pairs of texts.
// One object per thread: the collator is not shared.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct UCollator;

class CollationKeys {
 public:
  // Throws std::runtime_error when ICU lacks the Russian collation data.
  CollationKeys();
  ~CollationKeys();
  CollationKeys(const CollationKeys&) = delete;
  CollationKeys& operator=(const CollationKeys&) = delete;

  // Appends the key of a text stored as UTF-8 (invalid bytes count as
  // U+FFFD) or as Windows-1251, with its closing NUL, to `keys`.
  void Append(std::string_view text, bool utf8, std::string& keys);

  // The collator, for comparing directly (tests check the keys against it).
  const UCollator* Collator() const { return collator_; }

 private:
  UCollator* collator_;
  std::vector<char16_t> units_;
};
