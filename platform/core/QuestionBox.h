#pragma once
// Questions go through AskQuestion ("Да" / "Нет") and AskYesNoCancel ("Да" /
// "Нет" / "Отмена"), so that tests can answer them in place of the real
// dialog.
#include <functional>
#include <string>
#include <vector>

// True for "Да".
using QuestionHandler = std::function<bool(const std::string&)>;

bool AskQuestion(const std::string& text);

// Installs a handler and returns the one it replaces. An empty handler brings
// back the default, which writes the question to standard error and answers
// "Нет", the answer that changes nothing.
QuestionHandler SetQuestionHandler(QuestionHandler handler);

enum class Answer { Yes, No, Cancel };

using ThreeAnswerHandler = std::function<Answer(const std::string&)>;

Answer AskYesNoCancel(const std::string& text);

// As SetQuestionHandler; the default answers "Отмена", which leaves
// everything as it is.
ThreeAnswerHandler SetYesNoCancelHandler(ThreeAnswerHandler handler);

// A question with a title and buttons of its own; the first is the default,
// the last answers Escape.
struct Choice {
  std::string Title;
  std::string Text;
  std::vector<std::string> Buttons;
};

// The index of the button pressed; -1 when the box was not answered.
using ChoiceHandler = std::function<int(const Choice&)>;

int AskChoice(const Choice& choice);

// As SetQuestionHandler; the default answers -1.
ChoiceHandler SetChoiceHandler(ChoiceHandler handler);
