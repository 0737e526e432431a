#pragma once
// The tool's messages on standard error, each on a line of its own and
// begun with "bankfile: ", and the reasons of failed file operations in
// Russian.
#include <string>
#include <string_view>
#include <system_error>

void Report(std::string_view line);

// A file name in a message, as the user typed it: «Banks.txt».
inline std::string Quoted(std::string_view file) { return "«" + std::string(file) + "»"; }

// "нет такого файла или папки" and the like.
std::string SystemReason(const std::error_code& error);
