/*
 * Words the question from the history's tally of unsaved changes, or returns none; the modified
 * flag decides only when that tally is unknown.
 */
#include "CloseQuestionText.h"

#include "RussianCount.h"

std::optional<std::string> CloseQuestionText(const History::Loss& loss, bool modified) {
  const std::string question = "Сохранить изменения банков? ";
  if (!loss.Known) {
    // The point of the last save has left the history.
    if (!modified) return std::nullopt;
    return question + "Без сохранения будут потеряны изменения после последнего сохранения.";
  }
  const BankTally& banks = loss.Banks;
  if (banks.Empty()) return std::nullopt;
  std::string lost;
  // Skips zero counts and puts commas between the rest: 2 added, 0 changed and 1 removed give "2
  // добавленных банка, 1 удалённый банк".
  const auto add = [&](std::int64_t n, const char* one, const char* few, const char* many) {
    if (n == 0) return;
    if (!lost.empty()) lost += ", ";
    lost += RussianCount(n, one, few, many);
  };
  add(banks.Added, "добавленный банк", "добавленных банка", "добавленных банков");
  add(banks.Changed, "изменённый банк", "изменённых банка", "изменённых банков");
  add(banks.Removed, "удалённый банк", "удалённых банка", "удалённых банков");
  return question + "Без сохранения будут потеряны: " + lost + ".";
}
