/*
 * Banks go through Encode and Decode and must come back equal, the texts turned into Windows-1251
 * on the way in and compared as UTF-8 on the way out. As a round trip alone would accept a layout
 * changed on both sides, the layout tests look at single bytes of the record. The last test holds
 * PutUtf8Text against the two steps it combines.
 */
#include "BankRecord.h"

#include <gtest/gtest.h>

#include "Text.h"

namespace {

struct RecordCase {
  const char* Label;
  std::string Name, Address, Status;
  std::int32_t Percent, Capital;
  // ctest lists the case by its label, the same every run.
  friend void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.Label; }
};

class BankRecordRoundTrip : public testing::TestWithParam<RecordCase> {};

// Encoding is the exact inverse of decoding for texts that fit.
TEST_P(BankRecordRoundTrip, DecodeGivesBackWhatEncodeWrote) {
  const RecordCase& c = GetParam();
  const auto record = bank_record::Encode(EncodeCp1251(c.Name), EncodeCp1251(c.Address),
                                          EncodeCp1251(c.Status), c.Percent, c.Capital);
  const bank_record::Fields back = bank_record::Decode(record.data());
  EXPECT_EQ(back.Name, c.Name);
  EXPECT_EQ(back.Address, c.Address);
  EXPECT_EQ(back.Status, c.Status);
  EXPECT_EQ(back.Percent, c.Percent);
  EXPECT_EQ(back.Capital, c.Capital);
  // Encoding a decoded record gives the same bytes again.
  EXPECT_EQ(bank_record::Encode(EncodeCp1251(back.Name), EncodeCp1251(back.Address),
                                EncodeCp1251(back.Status), back.Percent, back.Capital),
            record);
}

// FullRooms fills the rooms to the last byte, 20, 20 and 17 in Windows-1251, with the extreme
// numbers behind them. In ControlBytes the length 3 is given because a string made from the bare
// literal would end at its zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, BankRecordRoundTrip,
    testing::Values(RecordCase{"Empty", "", "", "", 0, 0},
                    RecordCase{"Cyrillic", "Волга-кредит", "ул. Ленина, 12", "акционерный", 7,
                               150000},
                    RecordCase{"FullRooms", "абвгдеёжзийклмнопрст", "ABCDEFGHIJKLMNOPQRST",
                               "12345678901234567", INT32_MIN, INT32_MAX},
                    RecordCase{"ControlBytes", "a\rb", "c\nd", std::string("e\0f", 3), -1, 1}),
    [](const testing::TestParamInfo<RecordCase>& info) { return info.param.Label; });

TEST(BankRecordLayout, FieldsLieAtTheirOffsetsLittleEndian) {
  // The four bytes of 0x01020304 all differ, so a wrong byte order shows: 04 must come first, at
  // 60, and 01 last, at 63. -2 is FE FF FF FF in the same order.
  const auto r = bank_record::Encode("ab", "c", "", 0x01020304, -2);
  EXPECT_EQ(r[0], 2);
  EXPECT_EQ(r[1], 'a');
  EXPECT_EQ(r[21], 1);
  EXPECT_EQ(r[22], 'c');
  EXPECT_EQ(r[42], 0);
  EXPECT_EQ(r[60], 0x04);
  EXPECT_EQ(r[63], 0x01);
  // Where char is signed, the byte FE reads as -2 and would not equal 0xFE without the cast.
  EXPECT_EQ(static_cast<unsigned char>(r[64]), 0xFE);
  EXPECT_EQ(static_cast<unsigned char>(r[67]), 0xFF);
}

TEST(BankRecordLayout, LengthAboveTheRoomIsCutAtTheRoom) {
  auto r = bank_record::Encode("x", "y", "z", 0, 0);
  // 200 is more than the status can hold, as a damaged record might have it. The text is then cut
  // at the room, while LengthByte still gives the stored 200.
  r[bank_record::kStatus.Offset] = static_cast<char>(200);
  EXPECT_EQ(bank_record::TextBytes(r.data(), bank_record::kStatus).size(),
            bank_record::kStatus.Room);
  EXPECT_EQ(bank_record::LengthByte(r.data(), bank_record::kStatus), 200);
}

// Putting a UTF-8 text gives what EncodeText and PutText give together; a
// text that does not fit leaves the area alone.
TEST(BankRecordPut, Utf8TextGoesInWhenItFits) {
  // The room counts Windows-1251 bytes, not UTF-8 ones: 17 letters Я are 34 bytes of UTF-8 and
  // still fit. The last two texts cannot be encoded at all: é has no place in Windows-1251, and a
  // lone D0 is half a letter.
  const std::string texts[] = {"Банк",
                               "ёж №5 €",
                               std::string(17, 'a'),
                               "ЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯ",
                               "ЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯ",
                               std::string(70, 'a'),
                               "caf\xC3\xA9",
                               "a\xD0"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    bank_record::Bytes expected;
    // Both records start as the same filler and are compared whole, so a byte written outside the
    // status, or during a refused put, shows as a difference.
    expected.fill('x');
    std::string encoded;
    const bank_record::TextFit want = bank_record::EncodeText(text, bank_record::kStatus, encoded);
    if (want.Problem == bank_record::TextFit::Fits)
      bank_record::PutText(expected.data(), bank_record::kStatus, encoded);
    bank_record::Bytes record;
    record.fill('x');
    std::string scratch = "old";
    const bank_record::TextFit fit =
        bank_record::PutUtf8Text(record.data(), bank_record::kStatus, text, scratch);
    EXPECT_EQ(fit.Problem, want.Problem);
    EXPECT_EQ(fit.Bytes, want.Bytes);
    EXPECT_EQ(fit.At, want.At);
    EXPECT_EQ(record, expected);
    if (fit.Problem != bank_record::TextFit::Fits) {
      EXPECT_EQ(scratch, encoded);
    }
  }
}

}  // namespace
