#pragma once
// A filter of the register's banks: a condition for each of the five
// fields, each read from what a user typed into the field's box. A text
// field's box: a text found anywhere in the cell, letters in any case;
// "=текст" the whole cell, "<>текст" any other cell. A number field's box:
// "150", "=150", "<>150", ">150", ">=150", "<150", "<=150", "100..200",
// the numbers as the add box takes them, digit groups allowed.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct FilterCondition {
  enum class Op : std::uint8_t { Contains, Equal, NotEqual, Range, NotRange };
  Op What = Op::Contains;
  // Text fields: the text typed after the operator (UTF-8).
  std::string Text;
  // Number fields: Range is Low <= value <= High, NotRange its opposite.
  std::int64_t Low = 0, High = 0;
  bool operator==(const FilterCondition&) const = default;
};

// One box read: a condition, none for an empty box, or why it is refused
// (««>абв» — нужно число после «>»»), which the window puts after the
// field's title.
struct FilterBoxReading {
  std::optional<FilterCondition> Condition;
  std::string Refusal;
};

// The box of field 0 name … 4 capital.
FilterBoxReading ReadFilterBox(int field, std::string_view box);

class BankFilter {
 public:
  static constexpr int kFields = 5;

  // Every box read; false, the filter then as it was, when one is refused
  // (the first such field and why in `field` and `refusal`, when given).
  bool SetBoxes(const std::array<std::string, kFields>& boxes, int* field = nullptr,
                std::string* refusal = nullptr);

  const std::array<std::string, kFields>& Boxes() const { return boxes_; }
  const std::optional<FilterCondition>& Condition(int field) const { return conditions_[field]; }
  // No condition at all: every bank passes.
  bool Empty() const;

  // A box that keeps only the cells showing `cell` exactly, any case.
  static std::string EqualBox(std::string_view cell) { return "=" + std::string(cell); }

 private:
  std::array<std::string, kFields> boxes_;
  std::array<std::optional<FilterCondition>, kFields> conditions_;
};
