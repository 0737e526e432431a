// Writes the seed corpora of the fuzz targets: fuzz_make_corpus <fuzz/corpus>.
// Bank files come from the test support's writer; row texts are the ones the
// register window builds from loaded banks.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "BankFileWriter.h"
#include "Storage.h"

namespace fs = std::filesystem;

namespace {

// Creates the folder with its missing parents first, so the tool also works on an empty root; a
// folder that already exists is no error.
void Write(const fs::path& dir, const std::string& name, const std::string& bytes) {
  fs::create_directories(dir);
  WriteBytes(dir / name, bytes);
}

std::vector<BankRecord> Worked() { return {{"звезда", "центр", "частный", 7, 1500}}; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_make_corpus <corpus folder>\n";
    return 2;
  }
  const fs::path root = argv[1];

  // Bank files.
  const fs::path loader = root / "loader";
  Write(loader, "worked", BankFileBytes(Worked()));
  Write(loader, "three-and-tail",
        BankFileBytes({{"вега", "Садовая, 1", "частный", 5, -150},
                       {"", "центр", "государственный", 0, 0},
                       {"альфа", "", "", -1, 2147483647}},
                      "0123456789"));
  // The lengths claim 255 bytes while the areas are given 20, 20 and 17, so a reader must not take
  // a length as proof that so much text is there.
  BankRecord longest("a", "b", "c", INT32_MIN, -1);
  longest.NameLength = longest.AddressLength = longest.StatusLength = 255;
  longest.NameArea = std::string(20, 'N');
  longest.AddressArea = std::string(20, 'A');
  longest.StatusArea = std::string(17, 'S');
  Write(loader, "length-255", BankFileBytes({longest}));
  // CR, LF, CR LF and NUL inside fields. The strings with a NUL need an explicit size, since a
  // plain literal would end at the NUL and lose the h.
  Write(loader, "breaks",
        BankFileBytes({{"a\rb", "c\nd", "e\r\nf", 1, 2},
                       {std::string("g\0h", 3), "i", std::string("\0", 1), 3, 4}}));
  BankRecord leftovers("звезда", "центр", "частный", 7, 1500);
  // The escape stops before the з, which is no hex digit: one byte 9, then nine letters, more than
  // the six of the name above.
  leftovers.NameArea = "\x09звездочка";
  Write(loader, "leftovers", BankFileBytes({leftovers}));
  Write(loader, "text-lines",
        "Bank Vega, Sadovaya 1, private, 5, 100\r\n"
        "Bank Alfa, Lenina 2, state, 7, 2000\r\n"
        "Bank Zvezda, Mira 3, private, 3, 0\r\n"
        "Bank Beta, Tsentr 4, state, 9, 1500\r\n");
  // The fixed seed gives the same bytes on each run, because the standard defines this generator's
  // sequence.
  std::mt19937 random(5);
  // Three whole records and 5 bytes of a fourth, so the file ends inside a record.
  std::string noise(3 * kBankRecordBytes + 5, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  Write(loader, "random", noise);

  // Number texts.
  const fs::path numbers = root / "parse_integer";
  // The position becomes the file name, text-0 to text-19: add new texts at the end, or the later
  // files change their names.
  const std::vector<std::string> texts = {
      "5",    "+5",        "   5", "05",         "$A",         "0x10",        "X1f",
      "-$FF", "$FFFFFFFF", "-15%", "3000000000", "2147483648", "-2147483648", "2147483647",
      "12a",  " ",         "- 15", "$100000000", "0x",         "пять"};
  for (std::size_t i = 0; i < texts.size(); ++i)
    Write(numbers, "text-" + std::to_string(i), texts[i]);

  // Row texts as the window makes them, with a first byte of 5 (six
  // columns), from banks loaded out of the bank files above.
  const fs::path rows = root / "row_text";
  BanksStorage storage(0);
  storage.Add("вега", "Садовая, 1", "частный", 5, -150);
  storage.Add("a\rb", "c\nd", "e\r\nf", 1, 2);
  storage.Add(std::string("g\0h", 3), "", "s", 3, 4);
  for (std::int32_t i = 0; i < storage.Count(); ++i)
    Write(rows, "row-" + std::to_string(i),
          "\x05" + std::to_string(i + 1) + "\r" + storage.ItemText(i));
  // The literal is split because the a would otherwise be read as part of the hex escape. Byte 7
  // gives eight columns, and the text fills five: a, blank, b, blank, c.
  Write(rows, "breaks",
        "\x07"
        "a\r\n\r\nb\n\rc\r");
  // Byte 0 gives one column, so y is dropped. The size 5 covers the four written characters and
  // the literal's closing NUL.
  Write(rows, "one-column",
        std::string("\x00"
                    "x\ry",
                    5));
  std::cout << "corpora written to " << root << "\n";
  return 0;
}
