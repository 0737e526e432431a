/*
 * Defines the tool's command line with CLI11, parses it and turns the outcome into an exit status.
 * The commands run inside the parse, as callbacks that store their result in a status variable
 * handed to them by reference, and that variable is returned when parsing ends normally. Help and
 * version requests end with CLI11's own exit code, while other parse errors give one reported line
 * and status 2.
 */
#include "BankfileApp.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "Commands.h"
#include "Report.h"
#include "UsageError.h"

namespace {

// Pads the option column by characters, not bytes, so that Russian names
// line up.
class Utf8Formatter : public CLI::Formatter {
 public:
  std::string make_option(const CLI::Option* opt, bool is_positional) const override {
    std::string out = "  " + make_option_name(opt, is_positional) + make_option_opts(opt);
    std::size_t width = 0;
    // Skips UTF-8 continuation bytes, whose top bits are 10: «ФАЙЛ» takes 8 bytes and counts as 4.
    for (const char c : out) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // A name of 30 characters or more gets a line of its own; the reset also keeps the unsigned
    // subtraction below from wrapping.
    if (width >= column_width_) {
      out += '\n';
      width = 0;
    }
    out.append(column_width_ - width, ' ');
    return out + make_option_desc(opt) + "\n";
  }
};

void RussianLabels(CLI::App& app) {
  auto formatter = std::make_shared<Utf8Formatter>();
  app.formatter(formatter);
  formatter->label("Usage", "Запуск");
  formatter->label("OPTIONS", "ПАРАМЕТРЫ");
  formatter->label("SUBCOMMAND", "КОМАНДА");
  formatter->label("SUBCOMMANDS", "КОМАНДЫ");
  formatter->label("Positionals", "Аргументы");
  formatter->label("REQUIRED", "(обязательно)");
  formatter->label("Needs", "Требует");
  formatter->label("Excludes", "Исключает");
  formatter->column_width(30);
}

}  // namespace

int RunBankfile(int argc, char** argv) {
  CLI::App app(
      "Файлы банков Ledgerow (записи по 68 байт) в CSV и обратно, их проверка, и перевод между\n"
      "файлами банков, CSV и книгами (.xlsx, .ods).",
      "bankfile");
  // Comes before the commands are added, because a CLI11 subcommand copies its parent's formatter
  // when it is created.
  RussianLabels(app);
  app.option_defaults()->group("Параметры");
  app.set_help_flag("-h,--help", "показать справку и выйти");
  app.set_version_flag("--version", "bankfile 1.0", "показать версию и выйти");
  app.require_subcommand(1);
  app.footer("Справка по команде: bankfile КОМАНДА --help");

  int status = 0;
  AddToCsvCommand(app, status);
  AddFromCsvCommand(app, status);
  AddCheckCommand(app, status);
  AddConvertCommand(app, status);
  for (CLI::App* command : app.get_subcommands({})) {
    command->group("Команды");
    // Made again, so that it joins the commands' own group.
    command->set_help_flag("-h,--help", "показать справку и выйти");
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& done) {
    return app.exit(done);  // --help or --version
  } catch (const CLI::ParseError& error) {
    std::string hint = "bankfile";
    // Without an argument this gives the commands recognised in the parse, unlike the empty filter
    // above, which gives all of them.
    for (const CLI::App* command : app.get_subcommands()) hint += " " + command->get_name();
    const std::vector<std::string> rest = app.remaining();
    Report(UsageErrorText(error, rest.empty() ? std::string() : rest.front()) +
           " (справка: " + hint + " --help)");
    return 2;
  }
  return status;
}
