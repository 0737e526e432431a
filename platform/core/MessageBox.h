#pragma once
// Every message box of the programs goes through ShowMessageBox, so that the
// real dialog can be swapped for a recorder in tests.
#include <functional>
#include <string>

enum class MessageKind { Information, Warning, Error };

using MessageBoxHandler = std::function<void(const std::string&, MessageKind)>;

// Shows a modal box with one OK button and returns once it is dismissed.
void ShowMessageBox(const std::string& text, MessageKind kind);

// Installs a handler and returns the one it replaces. An empty handler brings
// back the default, which writes the kind and the text to standard error.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
