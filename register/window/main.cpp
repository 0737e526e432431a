// Ledgerow: the register of a city's banks, in one window.
#include "Application.h"
#include "Banks_main.h"
#include "CommandLine.h"
#include "RecoveryStart.h"

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(
      argc, argv,
      {QStringLiteral("Ledgerow"), QStringLiteral(LEDGER_VERSION),
       QStringLiteral("Реестр банков города: одно окно на русском языке."),
       QStringLiteral("файл банков, CSV (имя на .csv) или книга (.xlsx, .ods): реестр\n"
                      "создаётся при запуске, и файл загружается в него, как по кнопке\n"
                      "\"Загрузить\"")});
  if (line.ExitStatus) return *line.ExitStatus;
  // Changes a crash left unsaved are offered back first; a file named here
  // is loaded after the answer.
  const std::function<void(TForm1&)> shown = [file = line.File](TForm1& window) {
    OfferRecovery(window);
    if (!file.isEmpty()) window.StartWithFile(file);
  };
  return RunApplication<TForm1>(argc, argv, QStringLiteral(LEDGER_DESKTOP_ID), shown);
}
