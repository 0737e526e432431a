/*
 * Turns what was typed into the filter boxes into conditions. SetBoxes hands each box to
 * ReadFilterBox, which picks the text or the number reader by field; numbers then pass through
 * Trimmed, Ungrouped and ParseInteger. A box comes back as a condition, as a refusal message, or
 * as neither when it is empty. The filter takes the new boxes only after the last one has been
 * read.
 */
#include "BankFilter.h"

#include <algorithm>
#include <limits>

#include "Numbers.h"

namespace {

// Fields below this are matched as text, the rest as numbers.
constexpr int kFirstNumberField = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of a blank that parts digit groups at the start of `text`: a
// space, a no-break space or a narrow no-break space; 0 for none.
std::size_t GroupMarkAt(std::string_view text) {
  // The lengths are in UTF-8 bytes: the no-break space takes two, the narrow one three.
  if (text.starts_with(' ')) return 1;
  if (text.starts_with("\u00A0")) return 2;
  if (text.starts_with("\u202F")) return 3;
  return 0;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// «1 500 000» as «1500000»: a sign, one to three digits, then groups of
// exactly three after one blank each. Other texts stay as they are.
std::string Ungrouped(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::string plain(text.substr(0, i));
  std::string_view rest = text.substr(i);
  std::size_t lead = 0;
  while (lead < rest.size() && IsDigit(rest[lead])) ++lead;
  // A first group of four or more digits rules out grouping, so "1500 000" is returned with its
  // blank.
  if (lead == 0 || lead > 3) return std::string(text);
  plain += rest.substr(0, lead);
  rest.remove_prefix(lead);
  bool grouped = false;
  while (!rest.empty()) {
    const std::size_t mark = GroupMarkAt(rest);
    // The size check must precede all_of, which would otherwise read past the end. One bad group
    // gives back the whole text: in "1 5000" the last 0 is left over with no blank before it.
    if (mark == 0 || rest.size() < mark + 3 ||
        !std::all_of(rest.begin() + mark, rest.begin() + mark + 3, IsDigit))
      return std::string(text);
    plain += rest.substr(mark, 3);
    rest.remove_prefix(mark + 3);
    grouped = true;
  }
  return grouped ? plain : std::string(text);
}

// A number as the add box takes it, blanks around it allowed; on a refusal
// `why` says what is wrong, after `place` («после «>»»).
std::optional<std::int64_t> NumberOf(std::string_view text, const std::string& place,
                                     std::string& why) {
  text = Trimmed(text);
  if (text.empty()) {
    why = "нужно число" + place;
    return std::nullopt;
  }
  const std::string plain = Ungrouped(text);
  const ParsedInteger parsed = ParseInteger(plain);
  if (parsed.ErrorPos == 0) return parsed.Value;
  std::size_t i = 0;
  if (plain[0] == '+' || plain[0] == '-') ++i;
  // Tells a number out of range from a text that is no number: "9999999999" gets the message with
  // the limits, "12a" the short one. The size check matters for a lone "-", since all_of is true
  // for an empty range.
  const bool digits = i < plain.size() && std::all_of(plain.begin() + i, plain.end(), IsDigit);
  why = digits ? "нужно число от -2147483648 до 2147483647" + place : "нужно число" + place;
  return std::nullopt;
}

// Callers pass the box as typed, not the trimmed text, so the message quotes it with its blanks.
FilterBoxReading Refused(std::string_view box, const std::string& why) {
  FilterBoxReading reading;
  reading.Refusal = "«" + std::string(box) + "» — " + why;
  return reading;
}

FilterBoxReading Condition(FilterCondition condition) {
  FilterBoxReading reading;
  reading.Condition = std::move(condition);
  return reading;
}

// Without an operator the condition keeps its default, Contains. Nothing is trimmed, so blanks
// after an operator belong to the text, and "=" alone asks for an empty cell.
FilterBoxReading ReadTextBox(std::string_view box) {
  FilterCondition condition;
  if (box.starts_with("<>")) {
    condition.What = FilterCondition::Op::NotEqual;
    box.remove_prefix(2);
  } else if (box.starts_with("=")) {
    condition.What = FilterCondition::Op::Equal;
    box.remove_prefix(1);
  }
  condition.Text = std::string(box);
  return Condition(std::move(condition));
}

FilterBoxReading ReadNumberBox(std::string_view box) {
  // The limits are 32-bit but kept in 64, so one step beyond them cannot overflow: ">2147483647"
  // gives a Low of 2147483648, above High, a range that holds no number.
  constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
  const std::string_view text = Trimmed(box);
  FilterCondition condition;
  condition.What = FilterCondition::Op::Range;
  std::string why;
  // Looked for before the operators, so in ">1..5" the part before the dots is ">1", not a number
  // after an operator.
  if (const std::size_t dots = text.find(".."); dots != std::string_view::npos) {
    const std::optional<std::int64_t> low = NumberOf(text.substr(0, dots), " перед «..»", why);
    if (!low) return Refused(box, why);
    const std::optional<std::int64_t> high = NumberOf(text.substr(dots + 2), " после «..»", why);
    if (!high) return Refused(box, why);
    // Equal ends are allowed: "5..5" keeps just 5.
    if (*low > *high) return Refused(box, "начало больше конца");
    condition.Low = *low;
    condition.High = *high;
    return Condition(condition);
  }
  // The longest operator first: "<=" before "<".
  static const struct {
    std::string_view Sign;
    FilterCondition::Op What;
    std::int64_t Low, High;  // how the number v bounds the range: 1 v, 0 v - 1, 2 v + 1
  } kOps[] = {
      {"<>", FilterCondition::Op::NotRange, 1, 1}, {">=", FilterCondition::Op::Range, 1, -1},
      {"<=", FilterCondition::Op::Range, -1, 1},   {">", FilterCondition::Op::Range, 2, -1},
      {"<", FilterCondition::Op::Range, -1, 0},    {"=", FilterCondition::Op::Range, 1, 1},
  };
  for (const auto& op : kOps) {
    if (!text.starts_with(op.Sign)) continue;
    const std::optional<std::int64_t> v =
        NumberOf(text.substr(op.Sign.size()), " после «" + std::string(op.Sign) + "»", why);
    if (!v) return Refused(box, why);
    // The code -1 leaves a side open at `none`. For ">100" the codes 2 and -1 give 101 to
    // 2147483647; for "<100" the codes -1 and 0 give -2147483648 to 99.
    const auto bound = [&](std::int64_t how, std::int64_t none) {
      return how == 1 ? *v : how == 0 ? *v - 1 : how == 2 ? *v + 1 : none;
    };
    condition.What = op.What;
    condition.Low = bound(op.Low, kLowest);
    condition.High = bound(op.High, kHighest);
    return Condition(condition);
  }
  // A bare number reads like "=": both ends of the range are that number.
  const std::optional<std::int64_t> v = NumberOf(text, "", why);
  if (!v) return Refused(box, why);
  condition.Low = condition.High = *v;
  return Condition(condition);
}

}  // namespace

FilterBoxReading ReadFilterBox(int field, std::string_view box) {
  if (box.empty()) return {};
  // Blanks alone count as empty only in a number box; in a text box they are text to look for.
  if (field >= kFirstNumberField && Trimmed(box).empty()) return {};
  return field < kFirstNumberField ? ReadTextBox(box) : ReadNumberBox(box);
}

bool BankFilter::SetBoxes(const std::array<std::string, kFields>& boxes, int* field,
                          std::string* refusal) {
  // Gathered apart from the members, so a refusal at a later field cannot leave the filter half
  // changed.
  std::array<std::optional<FilterCondition>, kFields> conditions;
  for (int f = 0; f < kFields; ++f) {
    FilterBoxReading reading = ReadFilterBox(f, boxes[f]);
    if (!reading.Refusal.empty()) {
      if (field) *field = f;
      if (refusal) *refusal = std::move(reading.Refusal);
      return false;
    }
    conditions[f] = std::move(reading.Condition);
  }
  boxes_ = boxes;
  conditions_ = std::move(conditions);
  return true;
}

// Asks the conditions, not the boxes: a number box of blanks keeps its text but sets no condition.
bool BankFilter::Empty() const {
  return std::none_of(conditions_.begin(), conditions_.end(),
                      [](const auto& condition) { return condition.has_value(); });
}
