// Runs window tests inside the programs' own application object (its style
// and fonts), offscreen unless a platform is chosen: test discovery runs the
// binary too and must never need a display.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Application.h"
#include "MessageBox.h"
#include "QuestionBox.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The windows' journals go to a folder of this run, never the user's.
  std::string state = (std::filesystem::temp_directory_path() / "ledger-state-XXXXXX").string();
  if (::mkdtemp(state.data()) == nullptr) return 1;
  ::setenv("XDG_STATE_HOME", state.c_str(), 1);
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
  SetChoiceHandler([](const Choice& choice) {
    ADD_FAILURE() << "unexpected question: " << choice.Text;
    return -1;
  });
  const int status = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(state, ignored);
  return status;
}
