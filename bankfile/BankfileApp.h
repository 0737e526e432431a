#pragma once
// The command line: the three commands, Russian help, and usage errors as
// one line with exit status 2.
[[nodiscard]] int RunBankfile(int argc, char** argv);
