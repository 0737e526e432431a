// Ledgeone: one bank object, edited live, in one window.
#include "Application.h"
#include "Bank_main.h"
#include "CommandLine.h"

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(
      argc, argv,
      {QStringLiteral("Ledgeone"), QStringLiteral(LEDGER_VERSION),
       QStringLiteral(
           "Один объект \"Банк\": создание, правка названия, адреса, статуса и процента, удаление; "
           "одно окно на русском языке."),
       QString()});
  // Tests whether a status is present, not whether it is nonzero: a status of 0 also ends the
  // program here, before RunApplication is called.
  if (line.ExitStatus) return *line.ExitStatus;
  return RunApplication<TForm1>(argc, argv, QStringLiteral(LEDGER_DESKTOP_ID));
}
