// The register window when memory runs out: the process's address space is
// limited (setrlimit, soft limit only, given back at the end of each test),
// and a load or a "Создать" that needs more ends in the error box with
// nothing lost and the window still usable.
//
// These tests need the plain build: the sanitizers reserve terabytes of
// shadow address space, so no limit can be set beside them.
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BankFileWriter.h"
#include "RegisterWindow.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEDGER_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LEDGER_SANITIZED 1
#endif

namespace fs = std::filesystem;

namespace {

std::int64_t AddressSpaceInUse() {
  std::ifstream status("/proc/self/status");
  std::string key;
  std::int64_t kb = 0;
  while (status >> key) {
    if (key == "VmSize:") {
      status >> kb;
      return kb * 1024;
    }
    status.ignore(1 << 10, '\n');
  }
  return 0;
}

// Leaves `headroom` bytes of address space beyond what the process uses now.
class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(std::int64_t headroom) {
    getrlimit(RLIMIT_AS, &before_);
    rlimit limit = before_;
    limit.rlim_cur = static_cast<rlim_t>(AddressSpaceInUse() + headroom);
    ok_ = setrlimit(RLIMIT_AS, &limit) == 0;
  }
  ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &before_); }
  bool Ok() const { return ok_; }

 private:
  rlimit before_{};
  bool ok_ = false;
};

constexpr std::int64_t kHeadroom = 64 << 20;

class MemoryLimits : public RegisterWindow {
 protected:
  void SetUp() override {
#ifdef LEDGER_SANITIZED
    GTEST_SKIP() << "address-space limits do not work under the sanitizers; "
                    "these tests run in the plain build";
#endif
    RegisterWindow::SetUp();
    dir_ = fs::temp_directory_path() / ("ledger_limits_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  fs::path dir_;
};

TEST_F(MemoryLimits, LoadTooLargeForMemoryEndsInTheErrorBox) {
  // 2,000,000 banks of long Cyrillic texts need well over 100 MB even as a
  // compact register.
  const fs::path large = dir_ / "large.txt";
  {
    std::vector<BankRecord> chunk(
        10000, BankRecord("центральный банк", "ул. Садовая, 100", "государственный", 5, 7));
    const std::string bytes = BankFileBytes(chunk);
    std::ofstream out(large, std::ios::binary);
    for (int i = 0; i < 200; ++i)
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const fs::path small = dir_ / "small.txt";
  WriteBankFile(small, {{"вега", "центр", "частный", 5, 100}, {"альфа", "мира", "частный", 9, 0}});

  Create("1");
  AddBank("звезда", "центр", "частный", "7", "1500");
  const auto gridBefore = AllCells();
  const auto registerBefore = RegisterTexts();

  AddressSpaceLimit limit(kHeadroom);
  ASSERT_TRUE(limit.Ok());
  Load(large.string());
  EXPECT_EQ(messages_.Messages(), ErrorBox("Out of memory."));
  EXPECT_EQ(AllCells(), gridBefore);
  EXPECT_EQ(RegisterTexts(), registerBefore);

  // Still usable under the same limit: a small file loads, a bank is added.
  messages_.Reset();
  Load(small.string());
  AddBank("омега", "вокзал", "частный", "3", "30");
  EXPECT_TRUE(messages_.Messages().empty());
  EXPECT_EQ(AllCells(), (std::vector<Row>{Cells(0),
                                          {"1", "Вега", "Центр", "Частный", "5", "100"},
                                          {"2", "Альфа", "Мира", "Частный", "9", "0"},
                                          {"3", "Омега", "Вокзал", "Частный", "3", "30"}}));
}

TEST_F(MemoryLimits, TenMillionBanksUnderALimitEndInTheErrorBox) {
  // 10,000,000 records of zeros (empty texts, zero numbers) as a sparse
  // file: it takes no disk, and it reads fast.
  const fs::path huge = dir_ / "ten-million.txt";
  { std::ofstream create(huge, std::ios::binary); }
  fs::resize_file(huge, std::uintmax_t{10'000'000} * kBankRecordBytes);

  Create("1");
  AddBank("звезда", "центр", "частный", "7", "1500");
  AddBank("вега", "мира", "частный", "5", "0");
  const auto gridBefore = AllCells();
  const auto registerBefore = RegisterTexts();
  {
    AddressSpaceLimit limit(kHeadroom);
    ASSERT_TRUE(limit.Ok());
    Load(huge.string());
    EXPECT_EQ(messages_.Messages(), ErrorBox("Out of memory."));
    EXPECT_EQ(AllCells(), gridBefore);
    EXPECT_EQ(RegisterTexts(), registerBefore);
  }
  // The register works on: its banks sort as before the load.
  messages_.Reset();
  Click(5);
  EXPECT_TRUE(messages_.Messages().empty());
  EXPECT_EQ(Cells(1), (Row{"1", "Звезда", "Центр", "Частный", "7", "1500"}));
  EXPECT_EQ(Cells(2), (Row{"2", "Вега", "Мира", "Частный", "5", "0"}));
}

TEST_F(MemoryLimits, CreateWithTheLargestSize) {
  const int rowsBefore = Grid()->RowCount();
  AddressSpaceLimit limit(kHeadroom);
  ASSERT_TRUE(limit.Ok());

  // The header and 2147483647 rows would be one row more than a grid's row
  // count can hold, so the error box is the one sound ending; the window
  // must stay in its first state.
  Type(5, "2147483647");
  Click(2);
  EXPECT_EQ(messages_.Messages(), ErrorBox("Out of memory."));
  EXPECT_EQ(form_.Register(), nullptr);
  EXPECT_TRUE(GroupBox(2)->isEnabled());
  EXPECT_FALSE(GroupBox(1)->isEnabled());
  EXPECT_FALSE(GroupBox(3)->isEnabled());
  for (int n : {5, 6, 7, 8}) EXPECT_FALSE(Button(n)->isEnabled()) << n;
  EXPECT_EQ(Grid()->RowCount(), rowsBefore);

  // One less fits, as empty rows cost nothing, and the register works.
  messages_.Reset();
  Type(5, "2147483646");
  Click(2);
  EXPECT_EQ(messages_.Messages(),
            (Messages{{"Был создан массив \"Банки города\"", MessageKind::Information}}));
  ASSERT_NE(form_.Register(), nullptr);
  EXPECT_EQ(Grid()->RowCount(), INT_MAX);
  EXPECT_FALSE(GroupBox(2)->isEnabled());
  AddBank("вега", "центр", "частный", "5", "100");
  EXPECT_EQ(Grid()->RowCount(), 2);
  EXPECT_EQ(Cells(1), (Row{"1", "Вега", "Центр", "Частный", "5", "100"}));
}

}  // namespace
