#pragma once
// The register's own figures for the steps that can be undone, at a size
// given (ledger_bench --edits BANKS [CSV]): the removal of a tenth of the
// banks, chosen, against "Удалить банкротов" removing as many, their undo
// and redo, the memory the history keeps, and a search with no hit against
// grep of the same banks' CSV. Prints "kind name value" lines.
#include <cstdint>

int RunEditFigures(std::int32_t banks, const char* csv);
