/*
 * Checks the way from a failure to the box a user sees: codes and errno values become messages,
 * messages may gain a full stop, and HandleErrors shows whatever a callable throws. Boxes pass
 * through one replaceable handler. A Recorder installs its own and puts the previous one back when
 * destroyed, so nested recorders must end in reverse order of creation.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <vector>

#include "ErrorBox.h"
#include "IoError.h"
#include "MessageBox.h"

namespace {

struct Shown {
  std::string text;
  MessageKind kind;
};

// Records every box and answers OK at once.
class Recorder {
 public:
  // The installed handler captures `this`, so a Recorder must stay where it was built; a copy
  // would also restore the previous handler a second time.
  Recorder()
      : previous_(SetMessageBoxHandler([this](const std::string& t, MessageKind k) {
          shown.push_back({t, k});
        })) {}
  ~Recorder() { SetMessageBoxHandler(previous_); }
  std::vector<Shown> shown;

 private:
  MessageBoxHandler previous_;
};

TEST(MessageBox, HandlerSeesTextAndKindAndCanBeRestored) {
  {
    Recorder r;
    ShowMessageBox("Указанного файла нет", MessageKind::Warning);
    ASSERT_EQ(r.shown.size(), 1u);
    EXPECT_EQ(r.shown[0].text, "Указанного файла нет");
    EXPECT_EQ(r.shown[0].kind, MessageKind::Warning);
    // Destroyed before `r`, so the handlers unwind in order and the default one is back after the
    // block.
    Recorder inner;
    ShowMessageBox("x", MessageKind::Information);
    EXPECT_EQ(r.shown.size(), 1u);
    EXPECT_EQ(inner.shown.size(), 1u);
  }
  // The default handler writes to standard error.
  testing::internal::CaptureStderr();
  ShowMessageBox("Никаких банкротов, сэр", MessageKind::Information);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Information: Никаких банкротов, сэр\n");
}

TEST(IoError, MessagesByCode) {
  const std::pair<int, const char*> cases[] = {
      {100, "Read beyond end of file"}, {2, "File not found"},     {3, "Invalid filename"},
      {4, "Too many open files"},       {5, "File access denied"}, {101, "Disk full"},
      {106, "Invalid numeric input"},   {33, "I/O error 33"},      {6, "I/O error 6"},
  };
  for (const auto& [code, text] : cases) {
    const IoError e(code);
    EXPECT_EQ(e.Code(), code);
    EXPECT_STREQ(e.what(), text);
  }
}

TEST(IoError, ErrnoTranslatedByMeaning) {
  // An errno without a meaning of its own keeps its number as the code, but not that code's text:
  // EIO is 5 and reads "I/O error 5", while IoError(5) reads "File access denied".
  const struct {
    int err;
    int code;
    const char* text;
  } cases[] = {
      {ENOENT, 2, "File not found"},      {ENAMETOOLONG, 3, "Invalid filename"},
      {EMFILE, 4, "Too many open files"}, {ENFILE, 4, "Too many open files"},
      {EACCES, 5, "File access denied"},  {EPERM, 5, "File access denied"},
      {ENOSPC, 101, "Disk full"},         {EIO, EIO, "I/O error 5"},
      {EISDIR, EISDIR, "I/O error 21"},   {EINTR, EINTR, "I/O error 4"},
  };
  for (const auto& c : cases) {
    const IoError e = IoError::FromErrno(c.err);
    EXPECT_EQ(e.Code(), c.code) << c.err;
    EXPECT_STREQ(e.what(), c.text) << c.err;
  }
}

TEST(ErrorBox, FullStopWhenTheLastCharacterSortsAfterIt) {
  // The full stop is added when the last character sorts after '.' (0x2E): '/' is 0x2F and gets
  // one, '-' is 0x2D and a blank 0x20, so they do not. A final '.' is not doubled.
  const std::pair<const char*, const char*> cases[] = {
      {"I/O error 5", "I/O error 5."},
      {"Read beyond end of file", "Read beyond end of file."},
      {"Done.", "Done."},
      {"What?", "What?."},
      {"Ends with a blank ", "Ends with a blank "},
      {"Ends with -", "Ends with -"},
      {"Ends with /", "Ends with /."},
      {"Конец", "Конец."},
      {"", ""},
  };
  for (const auto& [message, text] : cases) EXPECT_EQ(ErrorBoxText(message), text) << message;
}

TEST(ErrorBox, HandleErrorsShowsWhatEscapesAndGoesOn) {
  Recorder r;
  bool after = false;
  HandleErrors([] { throw IoError(100); });
  HandleErrors([] { throw std::bad_alloc(); });
  HandleErrors([] { throw IoError::FromErrno(EIO); });
  // An int has no what(), so the box falls back to a fixed text.
  HandleErrors([] { throw 42; });
  HandleErrors([&] { after = true; });
  EXPECT_TRUE(after);
  // Four boxes for five calls: the last callable throws nothing and shows none.
  ASSERT_EQ(r.shown.size(), 4u);
  EXPECT_EQ(r.shown[0].text, "Read beyond end of file.");
  EXPECT_EQ(r.shown[1].text, "Out of memory.");
  EXPECT_EQ(r.shown[2].text, "I/O error 5.");
  EXPECT_EQ(r.shown[3].text, "Unknown error.");
  for (const Shown& s : r.shown) EXPECT_EQ(s.kind, MessageKind::Error);
}

TEST(ErrorBox, AFailingBoxDoesNotEscape) {
  Recorder r;
  // The handler returned here is dropped; `r` is there to put back the one from before the test.
  SetMessageBoxHandler(
      [](const std::string&, MessageKind) { throw std::runtime_error("no dialog"); });
  testing::internal::CaptureStderr();
  HandleErrors([] { throw IoError(2); });
  // When the box itself throws, the message goes to standard error, without the full stop the box
  // would have had.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: File not found\n");
}

}  // namespace
