// A workbook reader (BOOK_FORMAT: Xlsx or Ods) on arbitrary bytes. The
// first byte chooses what the rest is: even, the whole file; odd, the XML
// of the sheet (.xlsx, up to a NUL, then its shared strings) or of
// content.xml (.ods), put into an archive of a good book's other parts, so
// that the fuzzer works on cells rather than on inflating. Its other bits
// choose a block size of 1 to 128 bytes. Nothing may crash or hang, a
// refused book leaves the register as it was, a loaded one has no problems
// and as many banks as the register then holds; and reading in blocks
// gives what reading whole gives.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "BookFixtures.h"
#include "BookLoad.h"
#include "FuzzChecks.h"
#include "Storage.h"

namespace {

// Few enough that a repeated row costs no more than a short input.
constexpr std::int64_t kMostBanks = 50000;

std::string Book(std::string_view xml) {
  using namespace book_fixtures;
  if (BOOK_FORMAT == RegisterFormat::Ods) {
    return Zip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                {"content.xml", std::string(xml)}},
               true);
  }
  const std::size_t cut = xml.find('\0');
  const std::string sheet(xml.substr(0, cut));
  const std::string strings(cut == std::string_view::npos ? std::string_view()
                                                          : xml.substr(cut + 1));
  // Two sheets of one part: the second is read as the first's continuation.
  return Zip({{"_rels/.rels",
               "<Relationships><Relationship Id=\"a\" Type=\"x/officeDocument\" "
               "Target=\"xl/workbook.xml\"/></Relationships>"},
              {"xl/workbook.xml",
               "<workbook xmlns:r=\"r\"><sheets><sheet name=\"Банки\" r:id=\"s\"/><sheet "
               "name=\"Банки (2)\" r:id=\"s\"/></sheets></workbook>"},
              {"xl/_rels/workbook.xml.rels",
               "<Relationships><Relationship Id=\"s\" Type=\"x/worksheet\" "
               "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"t\" Type=\"x/sharedStrings\" "
               "Target=\"sharedStrings.xml\"/><Relationship Id=\"u\" Type=\"x/styles\" "
               "Target=\"styles.xml\"/></Relationships>"},
              {"xl/styles.xml",
               "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"0.0%\"/></numFmts>"
               "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"9\"/><xf numFmtId=\"14\"/>"
               "<xf numFmtId=\"164\"/></cellXfs></styleSheet>"},
              {"xl/worksheets/sheet1.xml", sheet},
              {"xl/sharedStrings.xml", strings}},
             true);
}

std::string Banks(const BanksStorage& storage) {
  std::string all;
  for (std::int32_t i = 0; i < storage.Count(); ++i) all += storage.ItemText(i) + "\n";
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string bytes = data[0] % 2 == 0 ? std::string(input) : Book(input);
  const std::size_t blockBytes = data[0] / 2 + 1u;
  BanksStorage storage(0);
  storage.Add("прежний", "банк", "остаётся", 1, 2);
  const std::string before = storage.ItemText(0);
  const BookLoadResult result =
      LoadFromWorkbookBytes(storage, bytes, BOOK_FORMAT, nullptr, kMostBanks, blockBytes);
  FUZZ_CHECK(result.Problems.size() <= 20);
  FUZZ_CHECK(result.ProblemCount >= static_cast<std::int64_t>(result.Problems.size()));
  FUZZ_CHECK(result.ProblemCount == 0 || !result.Problems.empty());
  for (const std::string& p : result.Problems) FUZZ_CHECK(Utf8Characters(p) > 0);
  FUZZ_CHECK(Utf8Characters(result.Refusal) >= 0);
  if (!result.Loaded()) {
    FUZZ_CHECK(storage.Count() == 1 && storage.ItemText(0) == before);
    FUZZ_CHECK(!BookProblemsMessage("f", result).empty());
  } else {
    FUZZ_CHECK(result.Banks == storage.Count());
    FUZZ_CHECK(result.Banks <= kMostBanks);
  }

  BanksStorage whole(0);
  const BookLoadResult once =
      LoadFromWorkbookBytes(whole, bytes, BOOK_FORMAT, nullptr, kMostBanks, std::size_t{1} << 40);
  // How much text a block may hold depends on where the blocks end.
  if (result.Refusal.find("слишком длинные тексты") != std::string::npos ||
      once.Refusal.find("слишком длинные тексты") != std::string::npos)
    return 0;
  FUZZ_CHECK(once.Refusal == result.Refusal);
  FUZZ_CHECK(once.ProblemCount == result.ProblemCount);
  FUZZ_CHECK(once.Problems == result.Problems);
  if (result.Loaded()) FUZZ_CHECK(Banks(whole) == Banks(storage));
  return 0;
}
