/*
 * Builds the refusal from two counts; the limit follows «не больше» and so takes genitive forms,
 * "ячейки" for 1 and "ячеек" for 2 or 5.
 */
#include "CopyLimitText.h"

#include "RussianCount.h"

std::string CopyLimitText(std::int64_t cells, std::int64_t limit) {
  // "в выделении 1 ячейка / 2 ячейки / 5 ячеек", "не больше 1 ячейки / 5 ячеек".
  return "Выделение слишком велико для копирования: в нём " +
         RussianCount(cells, "ячейка", "ячейки", "ячеек") +
         ", а скопировать за раз можно не больше " +
         RussianCount(limit, "ячейки", "ячеек", "ячеек") +
         ".\nВсе банки, сколько бы их ни было, сохраняет «Сохранить как…» в файл CSV.";
}
