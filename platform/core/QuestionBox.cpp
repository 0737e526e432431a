#include "QuestionBox.h"

#include <iostream>
#include <utility>

namespace {

bool AnswerNo(const std::string& text) {
  std::cerr << "Question: " << text << " -> Нет" << std::endl;
  return false;
}

QuestionHandler& CurrentHandler() {
  static QuestionHandler handler = AnswerNo;
  return handler;
}

}  // namespace

bool AskQuestion(const std::string& text) {
  QuestionHandler handler = CurrentHandler();
  return handler(text);
}

QuestionHandler SetQuestionHandler(QuestionHandler handler) {
  if (!handler) handler = AnswerNo;
  return std::exchange(CurrentHandler(), std::move(handler));
}
