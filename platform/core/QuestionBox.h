#pragma once
// Yes-or-no questions go through AskQuestion, so that tests can answer them
// in place of the real dialog ("Да" / "Нет").
#include <functional>
#include <string>

// True for "Да".
using QuestionHandler = std::function<bool(const std::string&)>;

bool AskQuestion(const std::string& text);

// Installs a handler and returns the one it replaces. An empty handler brings
// back the default, which writes the question to standard error and answers
// "Нет", the answer that changes nothing.
QuestionHandler SetQuestionHandler(QuestionHandler handler);
