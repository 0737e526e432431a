#pragma once
// The top-level error handler: an exception that a command does not handle
// ends that command and is shown in the error box; the program goes on.
#include <exception>
#include <string>
#include <string_view>

#include "Progress.h"

// The error box's text: a full stop is appended when the message's last
// character sorts after ".".
std::string ErrorBoxText(std::string_view message);

// Shows the error box (MessageKind::Error) for the given exception:
// std::bad_alloc reads "Out of memory.", any other std::exception its what().
void ShowErrorBox(std::exception_ptr error) noexcept;

// Runs one event handler; whatever it throws is shown in the error box and
// goes no further, so no exception ever reaches the event loop. Work the user
// cancelled ends quietly.
template <class Handler>
void HandleErrors(Handler&& handler) noexcept {
  try {
    handler();
  } catch (const Cancelled&) {
  } catch (...) {
    ShowErrorBox(std::current_exception());
  }
}
