// Prints the banks that "Загрузить" reads from a file of any format, one
// row a line with the fields joined by "|", for scripts that compare the
// loads of one register in several formats. A refused load prints its
// warning to stderr and ends with status 1.
#include <cstdio>
#include <iostream>
#include <string>

#include "AnyRegisterFile.h"
#include "MessageBox.h"
#include "Storage.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: book_rows FILE\n";
    return 2;
  }
  SetMessageBoxHandler([](const std::string& text, MessageKind) { std::cerr << text << "\n"; });
  BanksStorage storage(0);
  try {
    if (!LoadAnyRegisterFile(storage, argv[1])) return 1;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  for (std::int32_t i = 0; i < storage.Count(); ++i) {
    std::string row = storage.ItemText(i);
    for (char& c : row)
      if (c == '\r') c = '|';
    std::cout << row << '\n';
  }
  return 0;
}
