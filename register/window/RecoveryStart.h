#pragma once
// At start, before a file of the command line: the journal of a program
// that ended without saving is offered back ("Восстановление"), rebuilt
// under the progress dialog, or set aside, never to be offered again.
#include <ctime>
#include <filesystem>
#include <string>

class TForm1;

// «Ledgerow был закрыт, не сохранив изменения банков (3 изменения,
// последнее в 14:05). Восстановить их?»
std::string RecoveryQuestion(std::size_t changes, std::time_t last);

// The program's state folder, where its journals are (StateFolder.h).
std::filesystem::path RegisterStateFolder();

// Offers the newest journal in `folder` that no running program holds.
void OfferRecovery(TForm1& window, const std::filesystem::path& folder);
// The same in the program's own state folder.
void OfferRecovery(TForm1& window);
