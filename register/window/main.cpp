// Ledgerow: the register of a city's banks, in one window.
#include "Application.h"
#include "Banks_main.h"

int main(int argc, char** argv) { return RunApplication<TForm1>(argc, argv, QStringLiteral(LEDGER_DESKTOP_ID)); }
