#include "FilterMatch.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "BankFilter.h"
#include "PageArray.h"
#include "Progress.h"
#include "SharedWork.h"
#include "Storage.h"
#include "TaskCrew.h"
#include "Text.h"
#include "TextFold.h"

namespace {

using Op = FilterCondition::Op;

// One form of a text condition's needle: folded, and its upper case, byte
// for byte. A text matches where each byte is the one or the other; for
// letters of two bytes that may also be a letter of neither case, which a
// fold of the text then rules out.
class Needle {
 public:
  Needle() = default;
  Needle(std::string lower, std::string upper, bool utf8)
      : lower_(std::move(lower)), upper_(std::move(upper)), utf8_(utf8) {
    exact_ = !utf8 || std::all_of(lower_.begin(), lower_.end(),
                                  [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // The scan looks for one byte of the needle: the last that is no lead
    // byte of Cyrillic in UTF-8, which nearly every text holds many of.
    anchor_ = lower_.empty() ? 0 : lower_.size() - 1;
    for (std::size_t i = lower_.size(); i-- > 0;) {
      const auto l = static_cast<unsigned char>(lower_[i]);
      if (l != 0xD0 && l != 0xD1) {
        anchor_ = i;
        break;
      }
    }
  }

  std::size_t Size() const { return lower_.size(); }

  // Whether the bytes at p, Size() of them, are the needle in any case.
  bool At(const char* p) const {
    const std::size_t n = lower_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (p[i] != lower_[i] && p[i] != upper_[i]) return false;
    if (exact_) return true;
    char folded[64];
    std::string long_;
    char* f = folded;
    if (n > sizeof folded) {
      long_.assign(p, n);
      f = long_.data();
    } else {
      std::memcpy(folded, p, n);
    }
    if (utf8_)
      text_fold::FoldUtf8(f, n);
    else
      text_fold::FoldCp1251(f, n);
    return std::memcmp(f, lower_.data(), n) == 0;
  }

  bool Whole(std::string_view text) const { return text.size() == Size() && At(text.data()); }

  // Whether `text` holds the needle anywhere; the store's bytes end at
  // `end`, so that a scan may read past the text but never past them.
  bool In(std::string_view text, const char* end) const {
    const std::size_t n = lower_.size();
    if (n == 0) return true;
    if (text.size() < n) return false;
    const auto a = static_cast<char>(lower_[anchor_]);
    const auto b = static_cast<char>(upper_[anchor_]);
    // Positions of the anchor byte at which the whole needle fits.
    const std::size_t first = anchor_, last = text.size() - n + anchor_;
    const char* data = text.data();
    std::size_t i = 0;
    if (end - data >= 16) {
      const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
      for (; i <= last && data + i + 16 <= end; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, va), _mm_cmpeq_epi8(chunk, vb))));
        while (mask) {
          const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
          if (at > last) return false;
          if (at >= first && At(data + at - anchor_)) return true;
          mask &= mask - 1;
        }
      }
    }
    for (; i <= last; ++i)
      if ((data[i] == a || data[i] == b) && i >= first && At(data + i - anchor_)) return true;
    return false;
  }

 private:
  std::string lower_, upper_;
  bool utf8_ = false;
  bool exact_ = true;
  std::size_t anchor_ = 0;
};

class TextTest {
 public:
  TextTest(int field, const FilterCondition& condition) : field_(field), what_(condition.What) {
    std::string utf8 = condition.Text;
    text_fold::FoldUtf8(utf8.data(), utf8.size());
    utf8_ = Needle(utf8, text_fold::UpperUtf8(utf8), true);
    // A text that Windows-1251 lacks a character of is in no text kept in it.
    std::string cp1251;
    fits_ = EncodeCp1251Exact(condition.Text, cp1251) == std::string_view::npos;
    text_fold::FoldCp1251(cp1251.data(), cp1251.size());
    cp1251_ = Needle(cp1251, text_fold::UpperCp1251(cp1251), false);
  }

  bool Passes(const BankTexts::Stored& texts, const char* end) const {
    const std::string_view text = field_ == 0   ? texts.Name
                                  : field_ == 1 ? texts.Address
                                                : texts.Status;
    const Needle* needle = texts.Utf8 ? &utf8_ : fits_ ? &cp1251_ : nullptr;
    switch (what_) {
      case Op::Equal:
        return needle && needle->Whole(text);
      case Op::NotEqual:
        return !needle || !needle->Whole(text);
      default:
        return needle && needle->In(text, end);
    }
  }

  // Whole-cell tests go first: most banks fail them on the length alone.
  bool Cheap() const { return what_ != Op::Contains; }

 private:
  int field_;
  Op what_;
  Needle utf8_, cp1251_;
  bool fits_ = false;
};

struct NumberTest {
  bool Capital;
  bool Inside;
  std::int64_t Low, High;
  // Without a branch: half the banks may pass, in no order.
  bool Passes(const BanksStorage::Entry& entry) const {
    const std::int64_t v = Capital ? entry.Capital : entry.Percent;
    const bool in = static_cast<std::uint64_t>(v - Low) <= static_cast<std::uint64_t>(High - Low);
    return in == Inside;
  }
};

class Matcher {
 public:
  Matcher(const BanksStorage& storage, const BankFilter& filter)
      : storage_(storage), end_(storage.StoredTexts().data() + storage.StoredTexts().size()) {
    for (int field = 0; field < BankFilter::kFields; ++field) {
      const std::optional<FilterCondition>& condition = filter.Condition(field);
      if (!condition) continue;
      if (field < 3)
        texts_.emplace_back(field, *condition);
      else
        numbers_.push_back(
            NumberTest{field == 4, condition->What == Op::Range, condition->Low, condition->High});
    }
    std::stable_partition(texts_.begin(), texts_.end(),
                          [](const TextTest& test) { return test.Cheap(); });
  }

  bool ReadsTexts() const { return !texts_.empty(); }

  // The places of [start, stop) that pass, into `out`; how many.
  std::size_t Block(std::int32_t start, std::int32_t stop, std::int32_t* out) const {
    std::size_t n = 0;
    if (texts_.empty()) {
      for (std::int32_t i = start; i < stop; ++i) {
        const BanksStorage::Entry& entry = storage_.EntryAt(i);
        bool pass = true;
        for (const NumberTest& test : numbers_) pass &= test.Passes(entry);
        out[n] = i;
        n += pass;
      }
      return n;
    }
    for (std::int32_t i = start; i < stop; ++i) {
      // After a sort the banks' texts lie anywhere: asked for ahead.
      storage_.Prefetch(i + 16);
      if (Passes(i)) out[n++] = i;
    }
    return n;
  }

  bool Passes(std::int32_t place) const {
    const BanksStorage::Entry& entry = storage_.EntryAt(place);
    for (const NumberTest& test : numbers_)
      if (!test.Passes(entry)) return false;
    if (texts_.empty()) return true;
    const BankTexts::Stored texts = storage_.TextsAt(entry.Texts);
    for (const TextTest& test : texts_)
      if (!test.Passes(texts, end_)) return false;
    return true;
  }

 private:
  const BanksStorage& storage_;
  const char* end_;
  std::vector<NumberTest> numbers_;
  std::vector<TextTest> texts_;
};

constexpr std::int64_t kBlock = 1 << 14;

}  // namespace

PlaceList MatchingPlaces(const BanksStorage& storage, const BankFilter& filter,
                         Progress* progress) {
  const std::int32_t count = storage.Count();
  const Matcher matcher(storage, filter);
  SharedWork work;
  // The places found, then copied once into the result.
  work.Total = std::int64_t{count} * 11 / 10;
  const int shares = SharesFor(count, 1 << 16);
  std::vector<PageArray<std::int32_t>> found(static_cast<std::size_t>(shares));
  ReportProgress(progress, 0, work.Total);
  RunShares(shares, work, progress, [&](int share) {
    const auto [first, last] = ShareOf(count, share, shares);
    PageArray<std::int32_t>& mine = found[static_cast<std::size_t>(share)];
    std::vector<std::int32_t> block(kBlock);
    InSharedBlocks(first, last, kBlock, work, [&](std::int64_t start, std::int64_t stop) {
      const std::size_t n = matcher.Block(static_cast<std::int32_t>(start),
                                          static_cast<std::int32_t>(stop), block.data());
      if (n) std::memcpy(mine.extend(n), block.data(), n * sizeof(std::int32_t));
    });
  });
  // The last chance to stop before the result is made.
  ReportProgress(progress, count, work.Total);
  std::vector<std::size_t> at(found.size() + 1, 0);
  for (std::size_t s = 0; s < found.size(); ++s) at[s + 1] = at[s] + found[s].size();
  PlaceList places(at.back());
  work.Done = count;
  RunShares(shares, work, progress, [&](int share) {
    const auto s = static_cast<std::size_t>(share);
    if (!found[s].empty())
      std::memcpy(places.data() + at[s], found[s].data(), found[s].size() * sizeof(std::int32_t));
    found[s].clear();
    work.Add(std::int64_t{count} / 10 / shares);
  });
  return places;
}

bool BankMatches(const BanksStorage& storage, const BankFilter& filter, std::int32_t place) {
  return Matcher(storage, filter).Passes(place);
}
