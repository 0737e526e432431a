/*
 * Times removals, their undo and redo, and searches on a register built in memory, without a
 * window. One storage serves all the steps in turn, so each removal has to be undone before the
 * next begins, or the later figures would be for fewer banks. Each kind of step gets a History of
 * its own, which keeps the byte counts apart. With a CSV path the same banks are saved and
 * searched by grep for comparison.
 */
#include "EditFigures.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BankSearch.h"
#include "History.h"
#include "MessageRecorder.h"
#include "RegisterSteps.h"
#include "SaveRegister.h"
#include "Storage.h"

namespace {

double Ms(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

const char* const kNames[] = {"Волга-кредит", "Сбережения", "Северный путь", "Уралбанк",
                              "Приокский",    "Заречье",    "Вега",          "Альфа-Мир"};
const char* const kStreets[] = {"ул. Садовая", "пр. Мира", "наб. Невы", "ул. Ленина"};
const char* const kStatus[] = {"частный", "акционерный", "государственный", "кооперативный"};

}  // namespace

int RunEditFigures(std::int32_t banks, const char* csv) {
  MessageRecorder messages;
  BanksStorage storage(0);
  storage.KeepTexts();
  storage.Reserve(banks);
  // Every tenth bank bankrupt, so that "Удалить банкротов" removes as many as
  // the chosen removal below.
  for (std::int32_t i = 0; i < banks; ++i) {
    // The fields change at different paces, so the banks vary yet are the same in every run. Bank
    // 10 is "Уралбанк", "наб. Невы, 10", "акционерный", 10, 0, and the last 0 makes it a bankrupt.
    const std::string address = std::string(kStreets[i % 4]) + ", " + std::to_string(i % 997);
    storage.Add(kNames[(i / 3) % 8], address, kStatus[(i / 7) % 4], i % 31,
                i % 10 == 0 ? 0 : 1000 + i);
  }
  // Equals the number of places collected below when banks is a multiple of ten: 1000 banks give
  // 100 of each.
  const std::int32_t removed = banks / 10;
  History bankrupts;
  std::printf("ms Удалить_банкротов %.1f\n",
              Ms([&] { bankrupts.Do(RemoveBankruptsStep(storage)); }));
  std::printf("bytes history_bankrupts %zu\n", bankrupts.Bytes());
  std::printf("ms Отменить_банкротов %.1f\n", Ms([&] { bankrupts.Undo(); }));
  std::vector<std::int32_t> places;
  for (std::int32_t i = 0; i < banks; i += 10) places.push_back(i);
  // A history of its own, as the bankrupts' was: a step that drops the
  // undone one from the same history would pay for freeing it as well.
  History history;
  std::printf("ms Удалить_выбранные %.1f\n",
              Ms([&] { history.Do(RemoveBanksStep(storage, std::move(places))); }));
  History one;
  one.Do(RemoveBanksStep(storage, {0}));
  std::printf("bytes history_removal_1 %zu\n", one.Bytes());
  // Undone before the larger removal is, in the reverse order of doing, so that history's step
  // meets the register as it left it.
  one.Undo();
  // The History object's own size is taken off here, unlike in the other byte figures.
  std::printf("bytes history_removal_%d %zu\n", removed, history.Bytes() - sizeof history);
  std::printf("ms Отменить_выбранные %.1f\n", Ms([&] { history.Undo(); }));
  std::printf("ms Повторить_выбранные %.1f\n", Ms([&] { history.Redo(); }));
  history.Undo();
  // What the window removes: the rows of a selection, one run of banks.
  History run;
  // A run about the middle: of 1000 banks, 100 are removed starting at place 450.
  std::printf("ms Удалить_подряд %.1f\n",
              Ms([&] { run.Do(RemoveBankRunStep(storage, banks / 2 - removed / 2, removed)); }));
  std::printf("ms Отменить_подряд %.1f\n", Ms([&] { run.Undo(); }));
  History change;
  // Not undone: the searches and the CSV below see the changed bank.
  change.Do(ChangeBankStep(storage, banks / 2, "Новый банк", "ул. Новая, 1", "частный", 5, 5));
  std::printf("bytes history_change %zu\n", change.Bytes());
  std::printf("count banks %d\ncount removed %d\n", storage.Count(), removed);

  // None of the texts stored above contains this, so no hit can end the search early.
  CellSearch none{"Щучий омут"};
  std::printf("ms Найти_нет %.1f\n", Ms([&] {
                FindCell(storage, storage.Count(), none, {0, 0}, true);
              }));
  none.MatchCase = true;
  std::printf("ms Найти_нет_с_регистром %.1f\n", Ms([&] {
                FindCell(storage, storage.Count(), none, {0, 0}, true);
              }));
  if (csv) {
    // Saved outside the timing, so grep's figures cover only its own start and search.
    SaveRegister(storage, csv, RegisterFormat::Csv, nullptr);
    const std::string grep = std::string("LC_ALL=ru_RU.UTF-8 grep -c -F ");
    std::printf("ms grep_i %.1f\n", Ms([&] {
                  std::system((grep + "-i 'Щучий омут' '" + csv + "' >/dev/null").c_str());
                }));
    std::printf("ms grep %.1f\n",
                Ms([&] { std::system((grep + "'Щучий омут' '" + csv + "' >/dev/null").c_str()); }));
    std::filesystem::remove(csv);
  }
  return 0;
}
