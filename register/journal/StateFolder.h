#pragma once
// The folder where a program keeps what it must find again after a crash:
// $XDG_STATE_HOME (when absolute) or ~/.local/state, then the program's id.
// Only its user may read it: it is made 0700 whatever the umask, and a
// folder or file reached through a symbolic link or owned by another user
// is refused.
#include <filesystem>
#include <string_view>

std::filesystem::path StateFolder(std::string_view programId);

// Makes the folder and those above it that are missing, each 0700, and
// checks that it is a folder of this user's, not a link, closed to others.
// Throws std::system_error (ENOTDIR, ELOOP, EPERM, or the system's) when
// it cannot be made or may not be used.
void MakeStateFolder(const std::filesystem::path& folder);

// Opens a file of the folder for reading without following a link; -1 with
// errno set when it is a link, not a regular file, or another user's.
int OpenOwnFile(const std::filesystem::path& file, int flags);
