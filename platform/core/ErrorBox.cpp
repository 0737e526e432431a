#include "ErrorBox.h"

#include <cstdio>
#include <new>
#include <stdexcept>

#include "MessageBox.h"

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

void ShowErrorBox(std::exception_ptr error) noexcept {
  std::string message;
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    message = "Out of memory";
  } catch (const std::exception& e) {
    try {
      message = e.what();
    } catch (...) {
      message = "Out of memory";  // short enough to need no allocation
    }
  } catch (...) {
    message = "Unknown error";
  }
  try {
    ShowMessageBox(ErrorBoxText(message), MessageKind::Error);
  } catch (...) {
    // Nothing is left to show it with; the program still goes on.
    std::fprintf(stderr, "Error: %s\n", message.c_str());
  }
}
