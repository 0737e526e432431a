/*
 * Checks that a load either replaces the whole register or leaves it exactly as it was. Each test
 * writes a bank file into a temporary folder of its own, or feeds records through a source that
 * fails or changes its file on cue. It then compares the live count and the texts of all entries
 * with what is expected, or with the contents noted before the load. A file that cannot be opened
 * gives false and one warning, while an error during reading or closing comes out as IoError.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BankFileWriter.h"
#include "CatchFile.h"
#include "IoError.h"
#include "MessageRecorder.h"
#include "RecordFile.h"
#include "Storage.h"
#include "Text.h"

namespace fs = std::filesystem;

namespace {

// The one message expected whatever the reason a file could not be opened.
const MessageRecorder::Message kNoFile{"Указанного файла нет", MessageKind::Warning};

// The live count and the text of every entry.
using Contents = std::pair<std::int32_t, std::vector<std::string>>;

// Count covers the live banks and Length all entries, so a removed bank left behind by a load
// shows up as well.
Contents Snapshot(const BanksStorage& storage) {
  Contents contents{storage.Count(), {}};
  for (std::int32_t i = 0; i < storage.Length(); ++i) {
    contents.second.push_back(storage.ItemText(i));
  }
  return contents;
}

// The worked record, byte by byte.
std::string WorkedRecord() {
  // A record is 68 bytes: each text is a length byte followed by its area, with the areas at 1, 22
  // and 43 holding 20, 20 and 17 bytes. The percent stands at 60 and the capital at 64, four bytes
  // each, lowest byte first.
  std::string r(68, '\0');
  r.replace(0, 7, "\x06\xE7\xE2\xE5\xE7\xE4\xE0");
  r.replace(21, 6, "\x05\xF6\xE5\xED\xF2\xF0");
  r.replace(42, 8, "\x07\xF7\xE0\xF1\xF2\xED\xFB\xE9");
  r.replace(60, 4, std::string("\x07\x00\x00\x00", 4));
  // 0xDC is 220 and 5 times 256 is 1280, together 1500. The length 4 must be given, because a zero
  // byte would otherwise end the literal.
  r.replace(64, 4, std::string("\xDC\x05\x00\x00", 4));
  return r;
}

const char* const kWorkedText = "Звезда\rЦентр\rЧастный\r7\r1500";

// Gives each test a folder, a message recorder and a register that already has contents, so that a
// failed load has something to damage.
class Loader : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen letters over the X's in place, so it needs a string it may change.
    std::string pattern = (fs::temp_directory_path() / "ledgerow-loader-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // A register with typed banks and a removed one behind them.
    storage_.Add("старый", "адрес", "статус", 1, 10);
    storage_.Add("Банкрот", "Адрес", "Статус", 2, 0);
    storage_.Add("другой", "", "статус", 3, 30);
    // The bankrupt in the middle changes places with the last bank: two are live and the third
    // entry is the removed one. A load that fails must keep that entry too.
    storage_.RemoveBankrupts(1);
    before_ = Snapshot(storage_);
    ASSERT_EQ(before_.first, 2);
    ASSERT_EQ(before_.second.size(), 3u);
  }
  void TearDown() override {
    std::error_code ignored;
    // Some tests narrow the folder's permissions; without the owner's rights the removal could
    // fail. Errors are ignored, since the test's result is already known.
    fs::permissions(dir_, fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }

  fs::path File(const std::string& name = "Banks.txt") const { return dir_ / name; }

  fs::path dir_;
  MessageRecorder messages_;
  BanksStorage storage_{3};
  Contents before_;
};

TEST_F(Loader, ReadsWholeRecordsOnly) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> texts;
  };
  // Only whole records count: 67 bytes are one short and give an empty register, and 214 bytes
  // give three banks with the last 10 bytes dropped. Neither case is an error or brings a message.
  const std::vector<Case> cases = {
      {"empty file", "", {}},
      {"67 bytes", std::string(67, '\x05'), {}},
      {"3 records and 10 bytes",
       BankFileBytes({{"а", "б", "в", 1, 2}, {"г", "д", "е", 3, 4}, {"ж", "з", "и", 5, 6}},
                     std::string(10, '\x07')),
       {"А\rБ\rВ\r1\r2", "Г\rД\rЕ\r3\r4", "Ж\rЗ\rИ\r5\r6"}},
      {"worked record", WorkedRecord(), {kWorkedText}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(File(), c.bytes);
    BanksStorage storage(3);
    storage.Add("старый", "адрес", "статус", 1, 10);
    EXPECT_TRUE(LoadFromFile(storage, File()));
    EXPECT_EQ(Snapshot(storage), Contents(static_cast<std::int32_t>(c.texts.size()), c.texts));
    EXPECT_TRUE(messages_.Messages().empty());
  }
}

TEST_F(Loader, ReplacesPlaceholdersAndLoadsTwiceOnce) {
  WriteBytes(File(), WorkedRecord() + WorkedRecord());
  BanksStorage storage(5);
  EXPECT_TRUE(LoadFromFile(storage, File()));
  EXPECT_TRUE(LoadFromFile(storage, File()));
  // Two banks, not four: the second load replaces the first, and the five entries the register was
  // made with are gone as well.
  EXPECT_EQ(Snapshot(storage), Contents(2, {kWorkedText, kWorkedText}));
}

TEST_F(Loader, TakesNumbersAsTheyStand) {
  struct Case {
    std::string percent, capital;
    std::int32_t percent_value, capital_value;
  };
  // The numbers are signed and stored lowest byte first, so 01 02 03 04 reads as 0x04030201 and FE
  // FF FF FF as -2. No value is refused or brought into a range.
  const std::vector<Case> cases = {
      {std::string("\xFF\xFF\xFF\xFF", 4), std::string("\xFF\xFF\xFF\xFF", 4), -1, -1},
      {std::string("\x00\x00\x00\x80", 4), std::string("\x00\x00\x00\x80", 4), INT32_MIN,
       INT32_MIN},
      {std::string("\xFF\xFF\xFF\x7F", 4), std::string("\x00\x00\x00\x00", 4), INT32_MAX, 0},
      {std::string("\x01\x02\x03\x04", 4), std::string("\xFE\xFF\xFF\xFF", 4), 0x04030201, -2},
  };
  for (const Case& c : cases) {
    std::string record = WorkedRecord();
    record.replace(60, 4, c.percent);
    record.replace(64, 4, c.capital);
    WriteBytes(File(), record);
    EXPECT_TRUE(LoadFromFile(storage_, File()));
    ASSERT_EQ(storage_.Count(), 1);
    EXPECT_EQ(storage_.Item(0).GetPercent(), c.percent_value);
    EXPECT_EQ(storage_.Item(0).GetCapital(), c.capital_value);
  }
}

TEST_F(Loader, ReadsTextsFromTheirAreas) {
  struct Case {
    const char* what;
    BankRecord record;
    std::string name, address, status;
  };
  // The length is 6, so the bytes of the area after the sixth must not reach the name.
  BankRecord leftovers{"звезда", "центр", "частный"};
  leftovers.NameArea = EncodeCp1251("звездочка");
  // The length alone makes a text empty, whatever its area holds. One empty text also switches off
  // the capital rule, so the other two are expected in small letters.
  BankRecord empty_status{"звезда", "центр", ""};
  empty_status.StatusArea = EncodeCp1251("старое");
  BankRecord length_zero{"", "центр", "частный"};
  length_zero.NameArea = EncodeCp1251("мусор");
  // The texts fill their areas of 20, 20 and 17 bytes exactly, and the greater lengths set below
  // must be cut to that room. Uncut, bytes of the next field would run into the text.
  BankRecord above_room{"abcdefghijklmnopqrst", "uvwxyzabcdefghijklmn", "opqrstuvwxyzabcde", -1,
                        -1};
  above_room.NameLength = 255;
  above_room.AddressLength = 46;  // would reach the status's percent
  above_room.StatusLength = 25;   // would take the percent and capital
  // A length equal to the room is valid and taken in full. The name has 19 letters, so its 20th
  // character is a zero, which must be kept and not read as an end.
  BankRecord just_room{"абвгдеёжзийклмнопрс", "ул. Садовая, дом 100", "открытое акционер"};
  just_room.NameLength = 20;  // the 20th character is the area's first zero
  // Control characters are ordinary text here. The explicit size keeps the zero byte and the
  // letter after it.
  BankRecord control{"a\rb", "c\nd", std::string("e\0f", 3)};

  const std::vector<Case> cases = {
      {"left-overs after the text", leftovers, "Звезда", "Центр", "Частный"},
      {"empty status keeps the others", empty_status, "звезда", "центр", ""},
      {"length 0", length_zero, "", "центр", "частный"},
      {"length above the room", above_room, "Abcdefghijklmnopqrst", "Uvwxyzabcdefghijklmn",
       "Opqrstuvwxyzabcde"},
      {"length at the room", just_room, std::string("Абвгдеёжзийклмнопрс") + '\0',
       "Ул. Садовая, дом 100", "Открытое акционер"},
      {"CR, LF and NUL", control, "A\rb", "C\nd", std::string("E\0f", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBankFile(File(), {c.record});
    EXPECT_TRUE(LoadFromFile(storage_, File()));
    ASSERT_EQ(storage_.Count(), 1);
    EXPECT_EQ(storage_.Item(0).GetName(), c.name);
    EXPECT_EQ(storage_.Item(0).GetAddress(), c.address);
    EXPECT_EQ(storage_.Item(0).GetStatus(), c.status);
  }
}

TEST_F(Loader, DecodesEveryByteToOneCharacter) {
  std::string record(68, '\0');
  record[0] = 20;
  // Fills the name's area with the bytes 0x80 to 0x93. Address and status stay empty, so the
  // capital rule does not apply and the name must equal the plain decoding.
  for (int i = 0; i < 20; ++i) record[1 + i] = static_cast<char>(0x80 + i);
  WriteBytes(File(), record);
  EXPECT_TRUE(LoadFromFile(storage_, File()));
  ASSERT_EQ(storage_.Count(), 1);
  std::string expected;
  for (int i = 0; i < 20; ++i) expected += static_cast<char>(0x80 + i);
  EXPECT_EQ(storage_.Item(0).GetName(), DecodeCp1251(expected));
  EXPECT_EQ(storage_.Item(0).GetAddress(), "");
}

TEST_F(Loader, WarnsWhenTheFileCannotBeOpened) {
  // Nobody writes to this pipe, and an ordinary blocking open for reading would wait for a writer,
  // so a load that did not turn it away would hang the test.
  ASSERT_EQ(::mkfifo(File("pipe").c_str(), 0600), 0);
  struct Case {
    const char* what;
    fs::path name;
  };
  std::vector<Case> cases = {
      {"missing file", File("missing.txt")},
      {"missing folder", dir_ / "nowhere" / "Banks.txt"},
      {"folder", dir_},
      {"empty name", fs::path()},
      {"too long a name", File(std::string(300, 'b'))},
      {"zero byte in the name", fs::path(File().native() + std::string("\0x", 2))},
      {"named pipe", File("pipe")},
  };
  // A good file under the usual name: if the name with a zero byte were cut at that byte, it would
  // open this file and the load would succeed.
  WriteBytes(File(), WorkedRecord());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.Reset();
    EXPECT_FALSE(LoadFromFile(storage_, c.name));
    EXPECT_EQ(messages_.Messages(), std::vector<MessageRecorder::Message>{kNoFile});
    EXPECT_EQ(Snapshot(storage_), before_);
  }
}

// Permissions bind root only in part, so these loads run in a child process
// under an ordinary user.
void BecomeOrdinaryUser() {
  if (::geteuid() != 0) return;
  // The order matters: once the user is changed, the process may no longer change its groups. On
  // failure the child leaves with code 2, which the tests do not accept, rather than go on as
  // root.
  if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
    std::_Exit(2);
  }
}

TEST_F(Loader, LoadsReadOnlyFile) {
  // mkdtemp makes a folder for its owner only; another user needs the execute right to reach a
  // file inside it.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  WriteBytes(File(), WorkedRecord());
  fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The load happens in the child, so its register and messages must be checked there too; the
  // parent sees just the exit code. _Exit skips the cleanup that belongs to the parent.
  EXPECT_EXIT(
      {
        BecomeOrdinaryUser();
        const bool loaded = LoadFromFile(storage_, File()) && messages_.Messages().empty() &&
                            Snapshot(storage_) == Contents(1, {kWorkedText});
        std::_Exit(loaded ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(Loader, WarnsWithoutReadPermission) {
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  WriteBytes(File(), WorkedRecord());
  // With the write right alone nobody may read the file, be it the owner or the user the child
  // becomes.
  fs::permissions(File(), fs::perms::owner_write);
  EXPECT_EXIT(
      {
        BecomeOrdinaryUser();
        const bool warned =
            !LoadFromFile(storage_, File()) &&
            messages_.Messages() == std::vector<MessageRecorder::Message>{kNoFile} &&
            Snapshot(storage_) == before_;
        std::_Exit(warned ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(Loader, OpensCyrillicFileName) {
  const fs::path file = dir_ / fs::path(u8"Банки города.dat");
  WriteBytes(file, WorkedRecord());
  EXPECT_TRUE(LoadFromFile(storage_, file));
  EXPECT_TRUE(messages_.Messages().empty());
  EXPECT_EQ(Snapshot(storage_), Contents(1, {kWorkedText}));
}

TEST_F(Loader, ReadsPastManyBuffers) {
  std::vector<BankRecord> records;
  // About 2.7 million bytes of records. Each percent is its record's index, so a record lost or
  // read twice shows as a shift.
  for (int i = 0; i < 40000; ++i) records.push_back({"b", "c", "d", i, -i});
  WriteBankFile(File(), records, "tail");
  EXPECT_TRUE(LoadFromFile(storage_, File()));
  ASSERT_EQ(storage_.Count(), 40000);
  ASSERT_EQ(storage_.Length(), 40000);
  // Samples every 997th bank; the last one is checked on its own below.
  for (int i = 0; i < 40000; i += 997) {
    EXPECT_EQ(storage_.Item(i).GetPercent(), i);
  }
  EXPECT_EQ(storage_.ItemText(39999), "B\rC\rD\r39999\r-39999");
}

// Serves records from memory and fails with the given code at a chosen
// step, as a disk would.
class FailingSource : public RecordSource {
 public:
  // The step that fails. Its number counts from 0: earlier calls for Eof, records already served
  // for Read, and 0 for Close.
  enum class Step { Eof, Read, Close };
  FailingSource(int records, Step step, int at, int code)
      : records_(records), step_(step), at_(at), code_(code) {}

  bool Eof() override {
    // The count before this call is passed on, so a failure at 3 comes on the fourth size check.
    Fail(Step::Eof, eofs_++);
    return served_ >= records_;
  }
  void Read(char* record) override {
    // Fails before anything is copied, so the caller's buffer and the count of served records stay
    // as they were.
    Fail(Step::Read, served_);
    const std::string bytes = WorkedRecord();
    std::copy(bytes.begin(), bytes.end(), record);
    ++served_;
  }
  void Close() override { Fail(Step::Close, 0); }

 private:
  void Fail(Step step, int n) const {
    if (step == step_ && n == at_) throw IoError(code_);
  }
  int records_;
  Step step_;
  int at_;
  int code_;
  int served_ = 0;
  int eofs_ = 0;
};

TEST_F(Loader, ErrorLeavesTheRegisterAsItWas) {
  using Step = FailingSource::Step;
  struct Case {
    const char* what;
    Step step;
    int at;
    int code;
    const char* message;
  };
  // Codes 5 and 100 have wordings of their own; 6 and 33 get the general text with the number.
  const std::vector<Case> cases = {
      {"first size check", Step::Eof, 0, 6, "I/O error 6"},
      {"size check in the middle", Step::Eof, 3, 5, "File access denied"},
      {"first read", Step::Read, 0, 100, "Read beyond end of file"},
      {"read in the middle", Step::Read, 3, 33, "I/O error 33"},
      {"close", Step::Close, 0, 5, "File access denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Five records, so a failure at 3 comes after some were read. A failure in Close comes after
    // all of them, and the register must still be the old one: it may be replaced only once the
    // source has closed.
    FailingSource source(5, c.step, c.at, c.code);
    try {
      LoadFromRecords(storage_, source);
      ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
      EXPECT_EQ(error.Code(), c.code);
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_EQ(Snapshot(storage_), before_);
    EXPECT_TRUE(messages_.Messages().empty());
  }
  // Step 99 is never reached with five records, so this source serves them all and the load goes
  // through.
  FailingSource fine(5, Step::Read, 99, 0);
  LoadFromRecords(storage_, fine);
  EXPECT_EQ(Snapshot(storage_).second, std::vector<std::string>(5, kWorkedText));
}

// A real file whose size changes between the loader's calls.
class ChangingFile : public RecordSource {
 public:
  using Hook = std::function<void()>;
  ChangingFile(const fs::path& file, Hook after_first_eof, Hook after_first_read)
      : after_first_eof_(std::move(after_first_eof)),
        after_first_read_(std::move(after_first_read)) {
    if (file_.Open(file) != 0) throw std::runtime_error("cannot open");
  }
  bool Eof() override {
    // The answer is taken before the hook changes the file, so the loader acts on a size that is
    // already out of date.
    const bool eof = file_.Eof();
    Once(after_first_eof_);
    return eof;
  }
  void Read(char* record) override {
    file_.Read(record);
    Once(after_first_read_);
  }
  void Close() override { file_.Close(); }
  std::int64_t RecordsAhead() override { return file_.RecordsAhead(); }

 private:
  static void Once(Hook& hook) {
    // The hook is emptied before it is called, so it runs once, after the first call; a null hook
    // is skipped.
    if (hook) std::exchange(hook, nullptr)();
  }
  RecordFile file_{kBankFileRecordSize};
  Hook after_first_eof_, after_first_read_;
};

TEST_F(Loader, FileShortenedDuringTheLoad) {
  WriteBankFile(File(), {{"а", "б", "в", 1, 1}, {"г", "д", "е", 2, 2}, {"ж", "з", "и", 3, 3}});
  // The three records take 204 bytes, and 102 are left: one record and a half. The load must fail,
  // not pass for that of a shorter file.
  const fs::path file = File();
  // The size check saw three records; half of them are gone at the read.
  ChangingFile source(
      file, [&] { fs::resize_file(file, 68 + 34); }, nullptr);
  try {
    LoadFromRecords(storage_, source);
    ADD_FAILURE() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Code(), 100);
    EXPECT_STREQ(error.what(), "Read beyond end of file");
  }
  EXPECT_EQ(Snapshot(storage_), before_);
}

TEST_F(Loader, FileGrownDuringTheLoadIsReadToItsNewEnd) {
  WriteBankFile(File(), {{"а", "б", "в", 1, 1}, {"г", "д", "е", 2, 2}});
  const fs::path file = File();
  // The file grows after the first read, from two records to four. The loader has to ask for the
  // end again as it goes, not rely on a count taken at the start.
  ChangingFile source(file, nullptr, [&] {
    AppendBankRecords(file, {{"ж", "з", "и", 3, 3}, {"к", "л", "м", 4, 4}});
  });
  LoadFromRecords(storage_, source);
  EXPECT_EQ(Snapshot(storage_),
            Contents(4, {"А\rБ\rВ\r1\r1", "Г\rД\rЕ\r2\r2", "Ж\rЗ\rИ\r3\r3", "К\rЛ\rМ\r4\r4"}));
}

TEST_F(Loader, RecordFileRefusesToReadPastTheEnd) {
  // The three bytes after the record are no whole record: RecordsAhead leaves them out, and Eof is
  // true as soon as the first record is read.
  WriteBytes(File(), WorkedRecord() + "abc");
  RecordFile file(kBankFileRecordSize);
  ASSERT_EQ(file.Open(File()), 0);
  EXPECT_EQ(file.RecordsAhead(), 1);
  char record[68];
  ASSERT_FALSE(file.Eof());
  file.Read(record);
  EXPECT_EQ(std::string(record, 68), WorkedRecord());
  EXPECT_TRUE(file.Eof());
  try {
    // Reading at the end throws and does not hand over the three bytes that are left.
    file.Read(record);
    ADD_FAILURE() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.Code(), 100);
  }
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  // Open reports failure by its result and does not throw: 0 means opened, 2 a missing file.
  EXPECT_EQ(RecordFile(68).Open(File("missing")), 2);
}

}  // namespace
