// Ledgeone: one bank object, edited live, in one window.
#include "Application.h"
#include "Bank_main.h"

int main(int argc, char** argv) { return RunApplication<TForm1>(argc, argv, QStringLiteral(LEDGER_DESKTOP_ID)); }
