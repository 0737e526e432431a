// Banks pasted from the clipboard forms of LibreOffice Calc, Excel and the
// register's own grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PastedBanks.h"
#include "Storage.h"

namespace {

// The banks, or the box text, as one text to compare by.
std::string Outcome(const std::string& text) {
  // Problems and banks exclude each other: one refused row leaves Banks empty, so a case expects
  // either bank lines or the whole message.
  const PastedBanks pasted = ReadPastedBanks(text);
  if (!pasted.Problems.Empty()) {
    EXPECT_TRUE(pasted.Banks.empty());
    return PastedProblemsMessage(pasted);
  }
  std::string out;
  for (const bank_record::Fields& b : pasted.Banks)
    out += b.Name + "|" + b.Address + "|" + b.Status + "|" + std::to_string(b.Percent) + "|" +
           std::to_string(b.Capital) + "\n";
  return out;
}

// Label also becomes the test's name, so it must be unique and hold only letters, digits and
// underscores. GoogleTest finds PrintTo through the argument's type and prints the label in place
// of the raw struct.
struct PasteCase {
  const char* Label;
  std::string Text;
  std::string Expected;
  friend void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.Label; }
};

// Shared by the cases that differ only in clipboard form. The blanks around the address must
// survive, and the quotes in the status come from a cell pasted with three quotes at each end: the
// outer one encloses the cell, the doubled pair stands for one quote.
const std::string kBanks = "вега|центр|частный|5|100\nзвезда| ул. Мира, 1 |\"гос.\"|7|150000\n";

std::vector<PasteCase> Cases() {
  return {
      // Calc: LF, a line end after the last row, quotes around a cell that needs them.
      {"CalcWithHeader",
       "Название\tАдрес\tСтатус\tПроценты\tКапитал\nвега\tцентр\tчастный\t5\t100\nзвезда\t ул. "
       "Мира, 1 \t\"\"\"гос.\"\"\"\t7\t150000\n",
       kBanks},
      {"CalcWithoutHeader",
       "вега\tцентр\tчастный\t5\t100\nзвезда\t ул. Мира, 1 \t\"\"\"гос.\"\"\"\t7\t150000", kBanks},
      // Excel: CR LF, the numbers as it shows them, a trailing CR LF.
      {"ExcelWithHeaderInAnotherOrder",
       "Капитал\tНазвание\tАдрес\tСтатус\tПроценты\r\n100\tвега\tцентр\tчастный\t5%\r\n150 "
       "000\tзвезда\t ул. Мира, 1 \t\"\"\"гос.\"\"\"\t7\r\n",
       kBanks},
      {"ExcelWithoutHeader",
       "вега\tцентр\tчастный\t5\t100\r\nзвезда\t ул. Мира, 1 \t\"\"\"гос.\"\"\"\t7\t150 000,00 "
       "р.\r\n",
       kBanks},
      {"GridWithNumbers",
       "№\tНазвание\tАдрес\tСтатус\tПроценты\tКапитал\n1\tвега\tцентр\tчастный\t5\t100\n2\tзвезда\t"
       " "
       "ул. Мира, 1 \t\"\"\"гос.\"\"\"\t7\t150000",
       kBanks},
      {"GridRowsWithNumbersNoHeader",
       "17\tвега\tцентр\tчастный\t5\t100\n18\tзвезда\t ул. Мира, 1 \t\"\"\"гос.\"\"\"\t7\t150000",
       kBanks},
      {"QuotedTabAndLineEnd", "\"a\tb\"\t\"c\nd\"\t\t1\t2\n", "a\tb|c\nd||1|2\n"},
      {"EmptyLinesAndTrailingEmptyCells", "\n\nвега\tцентр\tчастный\t5\t100\t\t\n\n",
       "вега|центр|частный|5|100\n"},
      {"Nothing", "\n", ""},
      {"RefusedRows",
       "Название\tАдрес\tСтатус\tПроценты\tКапитал\r\nвега\tцентр\tчастный\t5,5\t100\r\nа\tб\r\n"
       "банк ü\t\t\t\t1\r\n",
       "Банки из буфера обмена не добавлены: 3 ошибки.\nСтрока 2, Проценты: «5,5» не целое "
       "число: дробная часть не нулевая\nСтрока 3: 2 ячейки, а нужно 5\nСтрока 4, Название: "
       "знака «ü» (U+00FC) нет в кодировке Windows-1251"},
      {"LinesCountedWithoutHeader", "вега\t\t\t1\t1\n\"a\nb\"\t\t\tx\t1\n",
       "Банки из буфера обмена не добавлены: 1 ошибка.\nСтрока 2, Проценты: «x» не целое число"},
      {"NotUtf8", "\xD0\t\t\t1\t2\n",
       "Банки из буфера обмена не добавлены: 1 ошибка.\nСтрока 1, Название: текст не в кодировке "
       "UTF-8 (байт 1)"},
      {"TooManyCells", "a\tb\tc\td\t1\t2\t3\n",
       "Банки из буфера обмена не добавлены: 1 ошибка.\nСтрока 1: 7 ячеек, а нужно 5"},
      {"BadHeader", "Название\tАдрес\tКапитал\n",
       "Банки из буфера обмена не добавлены: 1 ошибка.\nСтрока 1: в строке заголовков нет "
       "столбцов «Статус», «Проценты»; нужны столбцы Название, Адрес, Статус, Проценты, Капитал "
       "в любом порядке"},
  };
}

class Paste : public testing::TestWithParam<PasteCase> {};

TEST_P(Paste, GivesTheBanksOrSaysWhy) { EXPECT_EQ(Outcome(GetParam().Text), GetParam().Expected); }

// The register the window adds, read as a CSV file where the rows allow it:
// the same banks, capitalised as added ones, or problems on the same lines.
TEST_P(Paste, TheRegisterHoldsTheSameBanksOrTheSameProblems) {
  // One text goes through both readers, and the row reader, whose results the test above checks
  // against fixed texts, serves as the reference.
  const PastedBanks rows = ReadPastedBanks(GetParam().Text);
  const PastedRegister pasted = ReadPastedRegister(GetParam().Text);
  std::vector<std::int64_t> lines, expectedLines;
  // Only the lines and the total are compared, not the wording, so the two readers may word a
  // problem differently.
  for (const CsvIssue& problem : pasted.Problems.First) lines.push_back(problem.Line);
  for (const CsvIssue& problem : rows.Problems.First) expectedLines.push_back(problem.Line);
  EXPECT_EQ(lines, expectedLines);
  EXPECT_EQ(pasted.Problems.Count, rows.Problems.Count);
  // The expected banks go through Add as well, so whatever a storage does to added texts is done
  // to both sides. For a refused paste no rows are added, and the pasted register must then be
  // empty too.
  BanksStorage expected(0);
  for (const bank_record::Fields& b : rows.Banks)
    expected.Add(b.Name, b.Address, b.Status, b.Percent, b.Capital);
  // Asserted, not expected, because the loop below indexes both storages by the expected count.
  ASSERT_EQ(pasted.Banks.Count(), expected.Count());
  for (std::int32_t i = 0; i < expected.Count(); ++i)
    EXPECT_EQ(pasted.Banks.ItemText(i), expected.ItemText(i));
}

// The generator returns Label, so a failed case is named by its clipboard form and not by its
// index.
INSTANTIATE_TEST_SUITE_P(Clipboards, Paste, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.Label; });

}  // namespace
