/*
 * Reads the arguments and either answers at once or hands back a file name. ParseCommandLine
 * checks in a fixed order: parse errors, help, version, then surplus arguments; the first that
 * applies prints its text and sets ExitStatus, and the rest are not looked at. With ExitStatus
 * unset the program may go on with File.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

const QString kFile = QStringLiteral("ФАЙЛ");

void Print(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
  std::fflush(stream);
}

int Wrong(const ProgramInfo& program, const QString& what) {
  Print(stderr, program.Name + QStringLiteral(": ") + what + QStringLiteral("\nСправка: ") +
                    program.Name + QStringLiteral(" --help\n"));
  return 2;
}

}  // namespace

QString HelpText(const ProgramInfo& program) {
  // The description starts after 17 characters, two spaces plus the name padded to 15, hence the
  // 17 spaces before its later lines.
  const bool takesFile = !program.FileArgument.isEmpty();
  QString text = QStringLiteral("Использование: ") + program.Name + QStringLiteral(" [ПАРАМЕТР]") +
                 (takesFile ? QStringLiteral(" [") + kFile + QStringLiteral("]") : QString()) +
                 QStringLiteral("\n") + program.Summary + QStringLiteral("\n");
  // A description's later lines line up under its first.
  if (takesFile)
    text += QStringLiteral("\nАргументы:\n  ") + kFile.leftJustified(15) +
            QString(program.FileArgument)
                .replace(QLatin1Char('\n'), QStringLiteral("\n") + QString(17, QLatin1Char(' '))) +
            QStringLiteral("\n");
  text += QStringLiteral(
      "\nПараметры:\n"
      "  -h, --help     показать эту справку и выйти\n"
      "  -v, --version  показать версию программы и выйти\n"
      "\nПрограмме нужен дисплей (DISPLAY, WAYLAND_DISPLAY или QT_QPA_PLATFORM); справке и версии "
      "- нет.\n");
  return text;
}

CommandLine ParseCommandLine(int argc, char** argv, const ProgramInfo& program) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QFile::decodeName(argv[i]);
  // The parser takes the first entry for the program's name, so an argc of 0 still needs one.
  if (arguments.isEmpty()) arguments << program.Name;

  QCommandLineParser parser;
  // Makes -help mean --help; by default Qt would split it into -h, -e, -l and -p.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  parser.addOption(help);
  parser.addOption(version);

  CommandLine result;
  if (!parser.parse(arguments)) {
    // The argument as it was typed, "-x" or "--xyz=1".
    const QString name = parser.unknownOptionNames().value(0);
    // For --xyz=1 the parser reports only xyz. The loop strips each argument of its dashes and
    // cuts it at the equals sign to compare, then quotes the first match whole.
    QString typed = name;
    for (const QString& argument : arguments.mid(1))
      if (argument.startsWith(QLatin1Char('-')) &&
          argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1)
                  .section(QLatin1Char('='), 0, 0) == name) {
        typed = argument;
        break;
      }
    result.ExitStatus =
        Wrong(program, QStringLiteral("неизвестный параметр «") + typed + QStringLiteral("»"));
    return result;
  }
  // Help wins when both options are given, and neither minds extra file arguments.
  if (parser.isSet(help)) {
    Print(stdout, HelpText(program));
    result.ExitStatus = 0;
    return result;
  }
  if (parser.isSet(version)) {
    Print(stdout, program.Name + QLatin1Char(' ') + program.Version + QLatin1Char('\n'));
    result.ExitStatus = 0;
    return result;
  }
  const QStringList files = parser.positionalArguments();
  // Also the index of the first surplus argument: with one file allowed, "a b" complains about b.
  const qsizetype allowed = program.FileArgument.isEmpty() ? 0 : 1;
  if (files.size() > allowed) {
    result.ExitStatus = Wrong(
        program, QStringLiteral("лишний аргумент «") + files.value(allowed) + QStringLiteral("»"));
    return result;
  }
  result.File = files.value(0);
  return result;
}
