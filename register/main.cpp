// Ledgerow: a register of a city's banks in one window.
#include "Application.h"
#include "Banks_main.h"

int main(int argc, char** argv) {
  if (!DisplayAvailable(argc > 0 ? argv[0] : nullptr)) return 1;
  LedgerApplication app(argc, argv);
  TForm1 form;
  form.show();
  // Closing the window by any means ends the loop with exit code 0.
  return app.exec();
}
