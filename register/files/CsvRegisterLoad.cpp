#include "CsvRegisterLoad.h"

CsvLoadResult LoadFromCsvFile(BanksStorage&, const std::filesystem::path&, Progress*) { return {}; }

std::string CsvProblemsMessage(const std::filesystem::path&, const CsvLoadResult&) { return {}; }
