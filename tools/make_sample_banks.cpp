// Writes the sample bank file that a new user loads with "Загрузить":
// a dozen banks of a city, some bankrupt (capital 0), two sharing the
// highest percent. The texts start lower-case as typed by a clerk; loading
// capitalises them.
//   make_sample_banks [FILE]   (default: examples/Banks.txt of the sources)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "BankFileWriter.h"
#include "BankRecord.h"

int main(int argc, char** argv) {
  const std::filesystem::path file = argc > 1 ? argv[1] : LEDGER_SAMPLE_FILE;
  const std::vector<BankRecord> banks = {
      {"волга-кредит", "ул. Ленина, 12", "акционерный", 7, 150000},
      {"сибкапитал", "пр. Мира, 45", "частный", 9, 98000},
      {"уралторгбанк", "ул. Гагарина, 3", "коммерческий", 6, 0},
      {"северная казна", "ул. Пушкина, 8", "государственный", 5, 240000},
      {"нижегородский", "ул. Садовая, 21", "кооперативный", 8, 56000},
      {"меридиан", "пл. Победы, 1", "частный", 11, 73500},
      {"каменный мост", "ул. Кирова, 30", "акционерный", 4, 0},
      {"старый город", "пер. Тихий, 5", "коммерческий", 11, 120000},
      {"заря", "ул. Чехова, 14", "частный", 3, 0},
      {"городской", "Красный пр., 2", "муниципальный", 6, 310000},
      {"речной", "ул. Береговая, 7", "акционерный", 7, 45000},
      {"союз-инвест", "ул. Заводская, 9", "частный", 10, 87000},
  };
  // The writer would cut a text at its area's room, or change a character
  // the code page lacks; a sample must hold its texts exactly.
  std::string encoded;
  for (const BankRecord& bank : banks) {
    for (const auto& [text, area] : {std::pair{&bank.Name, bank_record::kName},
                                     std::pair{&bank.Address, bank_record::kAddress},
                                     std::pair{&bank.Status, bank_record::kStatus}}) {
      if (bank_record::EncodeText(*text, area, encoded).Problem != bank_record::TextFit::Fits) {
        std::fprintf(stderr, "does not fit its record exactly: %s\n", text->c_str());
        return 1;
      }
    }
  }
  try {
    WriteBankFile(file, banks);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::printf("%zu banks written to %s\n", banks.size(), file.string().c_str());
  return 0;
}
