#include "Banks_main.h"
#include "Application.h"
int main(int argc, char** argv) {
  if (!DisplayAvailable()) return 1;
  LedgerApplication app(argc, argv);
  TForm1 form;
  form.show();
  return app.exec();
}
