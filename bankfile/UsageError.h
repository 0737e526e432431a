#pragma once
// A command-line error in Russian, from the parser's error.
#include <string>

namespace CLI {
class ParseError;
}

// `unparsed`: the first argument left over, which names a command that
// does not exist when no command was recognised.
std::string UsageErrorText(const CLI::ParseError& error, const std::string& unparsed);
