#include "Bank_main.h"
#include "Application.h"
int main(int argc, char** argv) {
  if (!DisplayAvailable(argc > 0 ? argv[0] : nullptr)) return 1;
  LedgerApplication app(argc, argv);
  TForm1 form;
  form.show();
  return app.exec();
}
