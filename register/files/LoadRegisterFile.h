#pragma once
// "Загрузить" in the window: a file named "….csv" (any case) is read as CSV,
// any other as a bank file. Plain C++, so that benchmarks can load as the
// window does.
#include <filesystem>

class BanksStorage;
class Progress;

// True for a name ending in ".csv", in any case.
bool IsCsvName(const std::filesystem::path& file);

// Replaces the register's banks with the file's, all or nothing. A CSV file
// with problems shows them in one Warning box; a bank file that cannot be
// opened shows "Указанного файла нет". In both cases the register stays as
// it was and the result is false. A read error is thrown (IoError), and
// Cancelled when the progress says to stop; the register then stays as it
// was too.
[[nodiscard]] bool LoadRegisterFile(BanksStorage& storage, const std::filesystem::path& file,
                                    Progress* progress = nullptr);
