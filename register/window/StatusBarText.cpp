/*
 * Builds the status bar's phrases from counts and ready sums; SelectionText takes both of its
 * means from MeanText.
 */
#include "StatusBarText.h"

#include <cstdlib>

#include "RussianCount.h"
#include "ShownCountText.h"

std::string BanksCountText(RegisterView::Kind kind, std::int64_t shown, std::int64_t all) {
  if (kind == RegisterView::Kind::All) return "Банков: " + GroupedCount(all);
  return ShownShortText(shown, all);
}

std::string MeanText(std::int64_t sum, std::int64_t count) {
  if (count <= 0) return "0";
  // In hundredths, rounded half away from zero; the sums of 32-bit values
  // over at most 2^31 banks leave room for the factor.
  const bool negative = sum < 0;
  const std::int64_t magnitude = negative ? -sum : sum;
  // Whole part and remainder are scaled apart, so the full sum is never multiplied. For 20 over 3:
  // 6 * 100 + (2 * 200 + 3) / 6 = 667, written "6,67".
  const std::int64_t hundredths =
      (magnitude / count) * 100 + ((magnitude % count) * 200 + count) / (2 * count);
  const std::int64_t whole = hundredths / 100;
  const std::int64_t cents = hundredths % 100;
  // No minus before a mean that rounds to zero: -1 over 1000 gives "0".
  std::string text = (negative && hundredths != 0 ? "-" : "") + GroupedCount(whole);
  if (cents != 0) {
    text += ',';
    text += static_cast<char>('0' + cents / 10);
    // A last zero is dropped: 650 gives "6,5", while 605 gives "6,05".
    if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
  }
  return text;
}

std::string SelectionText(const SelectionTotals& totals) {
  std::string text = "Выделено банков: " + GroupedCount(totals.Banks);
  if (totals.Banks == 0) return text;
  return text + " · Капитал: сумма " + GroupedCount(totals.CapitalSum) + ", среднее " +
         MeanText(totals.CapitalSum, totals.Banks) + " · Проценты: среднее " +
         MeanText(totals.PercentSum, totals.Banks);
}
