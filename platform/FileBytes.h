#pragma once
// Whole files in and out. Writing replaces a file only once the new content
// is complete and on disk: it goes to a temporary file in the same folder,
// which is then renamed over the target, so that a failure at any point
// leaves the target exactly as it was. Failures throw std::system_error
// carrying the system's error number.
#include <filesystem>
#include <string>
#include <string_view>

std::string ReadFileBytes(const std::filesystem::path& file);

// An existing target keeps its permissions; one that exists but may not be
// written is refused (EACCES) rather than replaced behind its owner's back.
void WriteFileReplacing(const std::filesystem::path& file, std::string_view bytes);
