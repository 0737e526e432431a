/*
 * Turns a CLI11 error into a Russian message by its exception type, taking the argument's name out
 * of the English text.
 */
#include "UsageError.h"

#include <CLI/CLI.hpp>

#include <string_view>

namespace {

// The part of the parser's English message that names the argument.
std::string After(std::string_view message, std::string_view marker) {
  const std::size_t at = message.find(marker);
  // If the marker is missing, the whole message is kept, so the user still sees the cause.
  return std::string(at == std::string_view::npos ? message : message.substr(at + marker.size()));
}

std::string Before(std::string_view message, std::string_view marker) {
  const std::size_t at = message.find(marker);
  return std::string(at == std::string_view::npos ? message : message.substr(0, at));
}

}  // namespace

std::string UsageErrorText(const CLI::ParseError& error, const std::string& unparsed) {
  const std::string_view message = error.what();
  if (dynamic_cast<const CLI::RequiredError*>(&error)) {
    // CLI11 throws the same type for a missing command and a missing option; the text tells them
    // apart.
    if (message.find("subcommand") != std::string_view::npos) {
      if (!unparsed.empty())
        return "нет команды «" + unparsed + "»: есть to-csv, from-csv, check и convert";
      return "не указана команда: to-csv, from-csv, check или convert";
    }
    // "--output is required" becomes "не указан --output".
    return "не указан " + Before(message, " is required");
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&error))
    return "лишнее в командной строке: " + After(message, ": ");
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error))
    return "не указано значение " + Before(message, ":");
  return "ошибка в командной строке: " + std::string(message);
}
