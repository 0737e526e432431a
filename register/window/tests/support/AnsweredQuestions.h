#pragma once
// A question answered "Да" (or as Yes says) and the close question
// "Отмена", each text kept, for as long as the object lives; the handlers
// before it are put back when it goes.
#include <string>
#include <vector>

#include "QuestionBox.h"

class AnsweredQuestions {
 public:
  AnsweredQuestions()
      : previousQuestion_(SetQuestionHandler([this](const std::string& text) {
          Questions.push_back(text);
          return Yes;
        })),
        previousClose_(SetYesNoCancelHandler([this](const std::string& text) {
          CloseQuestions.push_back(text);
          return Answer::Cancel;
        })) {}
  ~AnsweredQuestions() {
    SetQuestionHandler(std::move(previousQuestion_));
    SetYesNoCancelHandler(std::move(previousClose_));
  }
  AnsweredQuestions(const AnsweredQuestions&) = delete;
  AnsweredQuestions& operator=(const AnsweredQuestions&) = delete;

  bool Yes = true;
  std::vector<std::string> Questions, CloseQuestions;

 private:
  QuestionHandler previousQuestion_;
  ThreeAnswerHandler previousClose_;
};
