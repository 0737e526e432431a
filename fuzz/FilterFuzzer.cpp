// Any text as a filter box and as a bank's texts: reading the box never
// fails but by a refusal, and the banks it lets through are those a plain
// fold-and-search finds, the texts kept in UTF-8 and in Windows-1251, the
// name last in the store so that a scan near its end is tested too.
// Input: the field (first byte, 0..4), the box, a NUL, the bank's name.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "BankFilter.h"
#include "FilterMatch.h"
#include "FuzzChecks.h"
#include "Storage.h"
#include "Text.h"
#include "TextFold.h"

namespace {

// The cell in any case holds the box's text, by a plain fold and search.
bool PlainMatch(const FilterCondition& condition, std::string stored, bool utf8) {
  std::string needle = condition.Text;
  if (!utf8) {
    std::string cp1251;
    if (EncodeCp1251Exact(condition.Text, cp1251) != std::string_view::npos)
      return condition.What == FilterCondition::Op::NotEqual;
    needle = cp1251;
    text_fold::FoldCp1251(needle.data(), needle.size());
    text_fold::FoldCp1251(stored.data(), stored.size());
  } else {
    text_fold::FoldUtf8(needle.data(), needle.size());
    text_fold::FoldUtf8(stored.data(), stored.size());
  }
  switch (condition.What) {
    case FilterCondition::Op::Equal:
      return stored == needle;
    case FilterCondition::Op::NotEqual:
      return stored != needle;
    default:
      return stored.find(needle) != std::string::npos;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int field = data[0] % 5;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t nul = rest.find('\0');
  const std::string box(rest.substr(0, nul));
  const std::string name(nul == std::string_view::npos ? "" : rest.substr(nul + 1));
  std::array<std::string, 5> boxes;
  boxes[static_cast<std::size_t>(field)] = box;
  BankFilter filter;
  std::string why;
  int refused = -1;
  const bool read = filter.SetBoxes(boxes, &refused, &why);
  FUZZ_CHECK(read == why.empty());
  FUZZ_CHECK(read || refused == field);
  // A box's text comes from an edit box: always valid UTF-8.
  if (!read || field > 2 || !filter.Condition(field) || Utf8Characters(box) < 0) return 0;
  // The bank's three texts are the name, so any text field sees it; what
  // is compared is the text as stored (capitalised).
  for (const bool utf8 : {true, false}) {
    BanksStorage storage(0);
    if (utf8) {
      if (Utf8Characters(name) < 0) continue;
      storage.Add(name, name, name, 1, 1);
    } else {
      storage.AddCp1251(name, name, name, 1, 1);
    }
    const BankView bank = storage.Item(0);
    const BankTexts::Stored& texts = bank.Texts();
    const std::string stored(field == 0 ? texts.Name : field == 1 ? texts.Address : texts.Status);
    const bool expected = PlainMatch(*filter.Condition(field), stored, texts.Utf8);
    FUZZ_CHECK(BankMatches(storage, filter, 0) == expected);
    FUZZ_CHECK(MatchingPlaces(storage, filter).size() == (expected ? 1u : 0u));
  }
  return 0;
}
