// Both programs' command lines, run as a user runs them, with no display at
// all: --help and --version answer in Russian, a wrong line is refused, and
// only Ledgerow takes a file.
#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <string>

namespace {

// What a finished run left behind. Status stays -1 when the program crashed or had to be killed,
// which matches none of the statuses expected below.
struct Outcome {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// Runs a program to its end and collects its output. The three variables are taken out of a copy
// of the environment, so the test's own display settings stay as they are.
Outcome Start(const QString& program, const QStringList& arguments) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(name);
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  Outcome run;
  // After 20 seconds the program is killed and waited for, so that no process outlives the test.
  // ADD_FAILURE is used because gtest's ASSERT macros can't return a value from a function.
  if (!process.waitForFinished(20000)) {
    process.kill();
    process.waitForFinished();
    ADD_FAILURE() << program.toStdString() << " did not end";
    return run;
  }
  // After a crash exitCode() means nothing, so it is read for a normal exit only.
  if (process.exitStatus() == QProcess::NormalExit) run.Status = process.exitCode();
  run.Out = process.readAllStandardOutput().toStdString();
  run.Err = process.readAllStandardError().toStdString();
  return run;
}

struct Program {
  const char* name;
  QString path;
  bool takesFile;
  // gtest finds this by argument lookup and prints the name in failure messages, where it would
  // otherwise dump the struct's bytes.
  friend void PrintTo(const Program& p, std::ostream* out) { *out << p.name; }
};

class CommandLine : public ::testing::TestWithParam<Program> {};

TEST_P(CommandLine, HelpAndVersionWithoutADisplay) {
  const Program& p = GetParam();
  const std::string name = p.name;
  for (const char* help : {"--help", "-h"}) {
    const Outcome run = Start(p.path, {help});
    EXPECT_EQ(run.Status, 0) << help << run.Err;
    // rfind with position 0 can match only at the start, so a result of 0 means the help begins
    // with this usage line.
    EXPECT_EQ(run.Out.rfind(
                  "Использование: " + name + " [ПАРАМЕТР]" + (p.takesFile ? " [ФАЙЛ]\n" : "\n"), 0),
              0u)
        << run.Out;
    EXPECT_NE(run.Out.find("  -v, --version  показать версию программы и выйти\n"),
              std::string::npos)
        << run.Out;
    // Checks both ways: the section on the file must be there for a program that takes one and be
    // absent for the other.
    EXPECT_EQ(run.Out.find("Аргументы:\n  ФАЙЛ") != std::string::npos, p.takesFile) << run.Out;
    EXPECT_EQ(run.Err, "");
  }
  for (const char* version : {"--version", "-v"}) {
    const Outcome run = Start(p.path, {version});
    EXPECT_EQ(run.Status, 0) << version;
    // LEDGER_VERSION is a string literal from the build, joined to its neighbours at compile time.
    EXPECT_EQ(run.Out, name + " " LEDGER_VERSION "\n");
    EXPECT_EQ(run.Err, "");
  }
}

TEST_P(CommandLine, WrongLinesAreRefusedWithStatusTwo) {
  const Program& p = GetParam();
  const std::string name = p.name;
  struct Case {
    QStringList arguments;
    std::string error;
  };
  // With "a.txt b.txt" the first argument too many is named: "b.txt" where one file is taken,
  // "a.txt" where none is.
  const Case cases[] = {
      {{"--печать"}, "неизвестный параметр «--печать»"},
      {{"-x", "a.txt"}, "неизвестный параметр «-x»"},
      {{"a.txt", "b.txt"}, p.takesFile ? "лишний аргумент «b.txt»" : "лишний аргумент «a.txt»"},
  };
  for (const Case& c : cases) {
    const Outcome run = Start(p.path, c.arguments);
    EXPECT_EQ(run.Status, 2) << c.error;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, name + ": " + c.error + "\nСправка: " + name + " --help\n");
  }
  // Without a display, a line that would open the window says so.
  const Outcome run = Start(p.path, p.takesFile ? QStringList{"Banks.txt"} : QStringList{});
  // Status 1 sets a failed start apart from status 2 for a wrong line.
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("no display found"), std::string::npos) << run.Err;
}

// The last argument names the test instances after the programs; gtest allows only letters, digits
// and underscores there.
INSTANTIATE_TEST_SUITE_P(Programs, CommandLine,
                         ::testing::Values(Program{"Ledgerow", LEDGEROW_PROGRAM, true},
                                           Program{"Ledgeone", LEDGEONE_PROGRAM, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
