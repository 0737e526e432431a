/*
 * Sends each message box to one replaceable handler, shared by the whole process and kept without
 * a lock.
 */
#include "MessageBox.h"

#include <iostream>
#include <utility>

namespace {

void WriteToStandardError(const std::string& text, MessageKind kind) {
  // Indexed by the enum's value, so the order must follow MessageKind.
  static const char* const kNames[] = {"Information", "Warning", "Error"};
  std::cerr << kNames[static_cast<int>(kind)] << ": " << text << std::endl;
}

MessageBoxHandler& CurrentHandler() {
  // Built on first use, so a box can be shown even during static initialization.
  static MessageBoxHandler handler = WriteToStandardError;
  return handler;
}

}  // namespace

void ShowMessageBox(const std::string& text, MessageKind kind) {
  // A copy, so that a handler may replace itself while it runs.
  MessageBoxHandler handler = CurrentHandler();
  handler(text, kind);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  if (!handler) handler = WriteToStandardError;
  return std::exchange(CurrentHandler(), std::move(handler));
}
