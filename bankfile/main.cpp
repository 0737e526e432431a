// bankfile: bank files to CSV and back, and a check of what loading passes
// over. Run `bankfile --help`.
#include "BankfileApp.h"

int main(int argc, char** argv) { return RunBankfile(argc, argv); }
