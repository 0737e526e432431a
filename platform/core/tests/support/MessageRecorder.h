#pragma once
// Stands in for the message dialog during a test: records each box's text
// and kind and answers OK at once.
#include <string>
#include <utility>
#include <vector>

#include "MessageBox.h"

class MessageRecorder {
 public:
  using Message = std::pair<std::string, MessageKind>;

  MessageRecorder()
      : previous_(SetMessageBoxHandler([this](const std::string& text, MessageKind kind) {
          messages_.emplace_back(text, kind);
        })) {}
  ~MessageRecorder() { SetMessageBoxHandler(std::move(previous_)); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  const std::vector<Message>& Messages() const { return messages_; }
  void Reset() { messages_.clear(); }

 private:
  std::vector<Message> messages_;
  MessageBoxHandler previous_;
};

inline void PrintTo(MessageKind kind, std::ostream* out) {
  switch (kind) {
    case MessageKind::Information:
      *out << "Information";
      break;
    case MessageKind::Warning:
      *out << "Warning";
      break;
    case MessageKind::Error:
      *out << "Error";
      break;
  }
}
