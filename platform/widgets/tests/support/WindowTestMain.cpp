// Runs window tests inside the programs' own application object (its style
// and fonts), offscreen unless a platform is chosen: test discovery runs the
// binary too and must never need a display.
#include <gtest/gtest.h>

#include <string>

#include "Application.h"
#include "MessageBox.h"
#include "QuestionBox.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  LedgerApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // A real dialog would wait for a user forever: a box that no test expects
  // fails the test that showed it instead.
  SetMessageBoxHandler([](const std::string& text, MessageKind) {
    ADD_FAILURE() << "unexpected message box: " << text;
  });
  SetYesNoCancelHandler([](const std::string& text) {
    ADD_FAILURE() << "unexpected question: " << text;
    return Answer::Cancel;
  });
  return RUN_ALL_TESTS();
}
