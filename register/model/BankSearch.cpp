#include "BankSearch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "Progress.h"
#include "SharedWork.h"
#include "Storage.h"
#include "TaskCrew.h"
#include "Text.h"
#include "TextFold.h"
#include "TextScan.h"

namespace {

using namespace text_fold;

constexpr std::int32_t kBlock = 1 << 15;
constexpr std::int64_t kScanFirst = 1 << 15;

bool NumberLike(std::string_view text) {
  return text.find_first_not_of("-0123456789") == std::string_view::npos;
}

class Matcher {
 public:
  explicit Matcher(const CellSearch& search) : search_(search) {
    utf8_ = search.Text;
    if (!search.MatchCase) FoldUtf8(utf8_.data(), utf8_.size());
    // A needle with a character that Windows-1251 lacks matches no text
    // kept in it.
    cp1251Fits_ = EncodeCp1251Exact(search.Text, cp1251_) == std::string_view::npos;
    if (!search.MatchCase) FoldCp1251(cp1251_.data(), cp1251_.size());
    numbers_ = NumberLike(search.Text);
  }

  // False when no bank's cell can match: the needle is nowhere in the
  // texts, in either encoding, and cannot be part of a number.
  bool MaybeAnywhere(const BanksStorage& storage, Progress* progress) const {
    if (numbers_) return true;
    const std::string_view all = storage.StoredTexts();
    const auto upper = [&](const std::string& lower, bool utf8) {
      if (search_.MatchCase) return lower;
      return utf8 ? UpperUtf8(lower) : UpperCp1251(lower);
    };
    const BytePattern utf8(utf8_, upper(utf8_, true));
    const BytePattern cp1251(cp1251_, upper(cp1251_, false));
    // In pieces that overlap by the needle, on every core; the first piece
    // found in ends the search.
    constexpr std::int64_t kPiece = std::int64_t{8} << 20;
    const std::size_t overlap = std::max(utf8_.size(), cp1251_.size());
    SharedWork work;
    work.Total = static_cast<std::int64_t>(all.size());
    std::atomic<bool> found{false};
    const int shares = SharesFor(work.Total, kPiece);
    RunShares(shares, work, progress, [&](int share) {
      const auto [first, last] = ShareOf(work.Total, share, shares);
      for (std::int64_t at = first; at < last && !found && !work.Stopped(); at += kPiece) {
        const std::int64_t size = std::min(kPiece, last - at);
        const std::string_view piece =
            all.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(size) + overlap);
        if (utf8.FoundIn(piece) || (cp1251Fits_ && cp1251.FoundIn(piece))) found = true;
        work.Add(size);
      }
    });
    return found;
  }

  bool Text(std::string_view stored, bool utf8) {
    const std::string& needle = utf8 ? utf8_ : cp1251_;
    if (!utf8 && !cp1251Fits_) return false;
    if (search_.WholeCell ? stored.size() != needle.size() : stored.size() < needle.size())
      return false;
    std::string_view text = stored;
    if (!search_.MatchCase) {
      buf_.assign(stored);
      if (utf8)
        FoldUtf8(buf_.data(), buf_.size());
      else
        FoldCp1251(buf_.data(), buf_.size());
      text = buf_;
    }
    if (search_.WholeCell) return text == needle;
    return memmem(text.data(), text.size(), needle.data(), needle.size()) != nullptr;
  }

  bool Number(std::int32_t value) {
    if (!numbers_) return false;
    char digits[16];
    const std::string_view text(digits,
                                std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    return search_.WholeCell ? text == search_.Text : text.find(search_.Text) != text.npos;
  }

  bool Field(const BankView& bank, int field) {
    const BankTexts::Stored& texts = bank.Texts();
    switch (field) {
      case 0:
        return Text(texts.Name, texts.Utf8);
      case 1:
        return Text(texts.Address, texts.Utf8);
      case 2:
        return Text(texts.Status, texts.Utf8);
      case 3:
        return Number(bank.GetPercent());
      default:
        return Number(bank.GetCapital());
    }
  }

 private:
  const CellSearch& search_;
  std::string utf8_, cp1251_, buf_;
  bool cp1251Fits_ = false, numbers_ = false;
};

}  // namespace

CellFound FindCell(const BanksStorage& storage, std::int32_t banks, const CellSearch& search,
                   BankCell from, bool down, Progress* progress, const std::int32_t* places) {
  CellFound found;
  if (!places) banks = std::min(banks, storage.Count());
  if (banks <= 0 || search.Text.empty()) return found;
  if (from.Bank >= banks) from = {banks - 1, 4};
  if (from.Bank < 0) from = {0, -1};
  Matcher matcher(search);
  const int firstField = search.Field < 0 ? 0 : search.Field;
  const int lastField = search.Field < 0 ? 4 : search.Field;
  // The first of fields lo..hi of a bank that matches, in the search's
  // direction.
  const auto fieldIn = [&](Matcher& m, std::int32_t i, int lo, int hi) -> int {
    lo = std::max(lo, firstField);
    hi = std::min(hi, lastField);
    if (lo > hi) return -1;
    const BankView view = storage.Item(places ? places[i] : i);
    for (int k = 0; k <= hi - lo; ++k) {
      const int field = down ? lo + k : hi - k;
      if (m.Field(view, field)) return field;
    }
    return -1;
  };
  const auto bank = [&](std::int32_t i, int lo, int hi) -> bool {
    const int field = fieldIn(matcher, i, lo, hi);
    if (field >= 0) found.Hit = BankCell{i, field};
    return field >= 0;
  };
  // Asks for the texts of the bank `ahead` rows on.
  const auto prefetch = [&](std::int32_t i) {
    if (!places)
      storage.Prefetch(i);
    else if (i >= 0 && i < banks)
      storage.Prefetch(places[i]);
  };
  const std::int64_t total = banks + 1;
  std::int64_t done = 0;
  // Near hits are found bank by bank at once; past them one scan of all the
  // texts tells whether any bank can match at all, and when one may, the
  // rest is searched in blocks on every core, the first block with a hit
  // giving it, so that it is the same hit whatever the number of cores.
  bool checked = false, maybe = true;
  const auto run = [&](std::int32_t first, std::int32_t count) -> bool {
    std::int32_t k = 0;
    for (; k < count && done < kScanFirst; ++k, ++done) {
      const std::int32_t i = down ? first + k : first - k;
      // After a sort the banks' texts lie anywhere: asked for ahead.
      prefetch(down ? i + 32 : i - 32);
      if (bank(i, 0, 4)) return true;
    }
    if (k == count) return false;
    if (!checked) {
      checked = true;
      maybe = matcher.MaybeAnywhere(storage, progress);
      ReportProgress(progress, done, total);
    }
    if (!maybe) return false;
    const std::int32_t rest = count - k;
    const std::size_t blocks = static_cast<std::size_t>((rest + kBlock - 1) / kBlock);
    std::vector<std::pair<std::int32_t, int>> hits(blocks, {-1, -1});
    TaskCrew crew(
        blocks,
        [&](std::size_t b) {
          // A copy of its own for the scratch text; the needle is prepared.
          Matcher own = matcher;
          const std::int32_t from = k + static_cast<std::int32_t>(b) * kBlock;
          const std::int32_t to = std::min(count, from + kBlock);
          for (std::int32_t j = from; j < to; ++j) {
            const std::int32_t i = down ? first + j : first - j;
            prefetch(down ? i + 32 : i - 32);
            const int field = fieldIn(own, i, 0, 4);
            if (field >= 0) {
              hits[b] = {i, field};
              return;
            }
          }
        },
        TaskCrew::HelpersFor(blocks), 4 * std::size_t{TaskCrew::CoreCount()});
    for (std::size_t b = 0; b < blocks; ++b) {
      crew.WaitFor(b, [&] { ReportProgress(progress, done, total); });
      if (hits[b].first >= 0) {
        found.Hit = BankCell{hits[b].first, hits[b].second};
        return true;
      }
      done += std::min<std::int64_t>(kBlock, rest - static_cast<std::int64_t>(b) * kBlock);
      ReportProgress(progress, done, total);
    }
    return false;
  };
  ReportProgress(progress, 0, total);
  if (down) {
    if (bank(from.Bank, from.Field + 1, 4) || run(from.Bank + 1, banks - 1 - from.Bank))
      return found;
    found.Wrapped = true;
    if (run(0, from.Bank) || bank(from.Bank, 0, from.Field)) return found;
  } else {
    if (bank(from.Bank, 0, from.Field - 1) || run(from.Bank - 1, from.Bank)) return found;
    found.Wrapped = true;
    if (run(banks - 1, banks - 1 - from.Bank) || bank(from.Bank, std::max(from.Field, 0), 4))
      return found;
  }
  found.Wrapped = false;
  return found;
}
