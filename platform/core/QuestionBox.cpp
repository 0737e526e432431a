/*
 * Passes each question to the handler installed for its kind and returns that handler's answer.
 * Until one is set, a default asks nobody: it logs the question to standard error and answers no,
 * cancel or -1.
 */
#include "QuestionBox.h"

#include <iostream>
#include <utility>

namespace {

bool AnswerNo(const std::string& text) {
  std::cerr << "Question: " << text << " -> Нет" << std::endl;
  return false;
}

QuestionHandler& CurrentHandler() {
  // Built on first use, so a handler can be set even while other files' statics are being
  // initialised.
  static QuestionHandler handler = AnswerNo;
  return handler;
}

Answer AnswerCancel(const std::string& text) {
  std::cerr << "Question: " << text << " -> Отмена" << std::endl;
  return Answer::Cancel;
}

ThreeAnswerHandler& CurrentThreeAnswerHandler() {
  static ThreeAnswerHandler handler = AnswerCancel;
  return handler;
}

int AnswerNone(const Choice& choice) {
  std::cerr << choice.Title << ": " << choice.Text << " -> -" << std::endl;
  return -1;
}

ChoiceHandler& CurrentChoiceHandler() {
  static ChoiceHandler handler = AnswerNone;
  return handler;
}

}  // namespace

bool AskQuestion(const std::string& text) {
  // Called through a copy, since a handler that installs another while running would otherwise
  // destroy the function object it runs in.
  QuestionHandler handler = CurrentHandler();
  return handler(text);
}

QuestionHandler SetQuestionHandler(QuestionHandler handler) {
  if (!handler) handler = AnswerNo;
  return std::exchange(CurrentHandler(), std::move(handler));
}

Answer AskYesNoCancel(const std::string& text) {
  ThreeAnswerHandler handler = CurrentThreeAnswerHandler();
  return handler(text);
}

ThreeAnswerHandler SetYesNoCancelHandler(ThreeAnswerHandler handler) {
  if (!handler) handler = AnswerCancel;
  return std::exchange(CurrentThreeAnswerHandler(), std::move(handler));
}

int AskChoice(const Choice& choice) {
  ChoiceHandler handler = CurrentChoiceHandler();
  return handler(choice);
}

ChoiceHandler SetChoiceHandler(ChoiceHandler handler) {
  // Calling an empty std::function would throw std::bad_function_call, so the default takes its
  // place.
  if (!handler) handler = AnswerNone;
  // The caller gets the previous handler and can pass it back to restore it.
  return std::exchange(CurrentChoiceHandler(), std::move(handler));
}
