/*
 * Runs file reading and replacing against a real scratch folder: finished replacements, failed
 * ones and abandoned ones. A FileReplacer collects pieces through Write, and the target changes
 * only if Commit is called before the object goes. The tests compare the folder's names with an
 * exact list, which is how a leftover temporary file would show.
 */
#include "FileBytes.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileBytesTest : public ScratchFolderTest {};

TEST_F(FileBytesTest, ReplacesKeepingTheOldPermissionsAndLeavesNoTemporaryFile) {
  const fs::path file = dir_ / "Banks.txt";
  WriteFileReplacing(file, "first");
  EXPECT_EQ(ReadFileBytes(file), "first");
  // umask can only be read by setting it, so the next call puts the old value back at once.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  // A new file gets 0666 less the mask, 0644 for a mask of 022.
  EXPECT_EQ(fs::status(file).permissions(), static_cast<fs::perms>(0666 & ~mask));
  ::chmod(file.c_str(), 0640);
  // The length is given because the plain constructor would stop at the NUL; 7 counts it in.
  WriteFileReplacing(file, std::string("second\0", 7));
  EXPECT_EQ(ReadFileBytes(file), std::string("second\0", 7));
  EXPECT_EQ(fs::status(file).permissions(), static_cast<fs::perms>(0640));
  EXPECT_EQ(Names(), std::vector<std::string>{"Banks.txt"});
}

TEST_F(FileBytesTest, FailuresCarryTheSystemErrorAndChangeNothing) {
  fs::create_directory(dir_ / "folder");
  try {
    WriteFileReplacing(dir_ / "folder", "x");
    // Reached only when nothing was thrown. It records a failure without throwing, so the catch
    // below sees system errors alone.
    ADD_FAILURE() << "a folder was replaced";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), EISDIR);
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  try {
    WriteFileReplacing(dir_ / "missing" / "Banks.txt", "x");
    ADD_FAILURE() << "written into a missing folder";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), ENOENT);
  }
  try {
    ReadFileBytes(dir_ / "missing.txt");
    ADD_FAILURE() << "read a missing file";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), ENOENT);
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"folder"});
}

TEST_F(FileBytesTest, ReplacerWithoutCommitLeavesTheTargetAndNoTemporaryFile) {
  const fs::path file = dir_ / "Banks.txt";
  WriteFileReplacing(file, "old");
  {
    // The block ends the replacer's life before the checks, since giving up happens in its
    // destructor.
    FileReplacer out(file);
    out.Write("new, but never committed");
  }
  EXPECT_EQ(ReadFileBytes(file), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"Banks.txt"});
  const FileView view(file);
  EXPECT_EQ(view.Bytes(), "old");
  WriteFileReplacing(dir_ / "empty", "");
  EXPECT_EQ(FileView(dir_ / "empty").Bytes(), "");
}

// Enough pieces that syncs start beside the writing: the file is whole
// after Commit, and without it nothing is left, a sync under way or not.
TEST_F(FileBytesTest, LargeFileSyncedWhileWrittenIsWholeOrNotThereAtAll) {
  const fs::path file = dir_ / "Banks.txt";
  std::string whole;
  // The committed pass comes first, so the abandoned one runs over an existing file that must
  // survive it.
  for (const bool commit : {true, false}) {
    FileReplacer out(file);
    for (int piece = 0; piece < 80; ++piece) {
      // Adding `commit` shifts the letters, 'b' against 'a' in the first piece, so content from
      // the abandoned pass could not pass for the committed one.
      const std::string bytes(std::size_t{1} << 20, static_cast<char>('a' + piece % 26 + commit));
      out.Write(bytes);
      if (commit) whole += bytes;
    }
    if (commit) out.Commit();
  }
  // Compared as a bool so that a failure does not print 80 MiB twice.
  EXPECT_EQ(ReadFileBytes(file) == whole, true);
  EXPECT_EQ(Names(), std::vector<std::string>{"Banks.txt"});
}

// The longest names a folder takes (255 bytes), in two-byte letters too:
// the temporary file beside them must still fit.
TEST_F(FileBytesTest, LongestNamesAreWrittenAndReplaced) {
  std::string cyrillic;
  for (int i = 0; i < 125; ++i) cyrillic += "Б";
  // The letter takes two bytes, so 125 of them make 250: the names have 254, 255 and 255 bytes.
  for (const std::string& name : {cyrillic + ".txt", std::string(255, 'z'), cyrillic + "12345"}) {
    SCOPED_TRACE(name.size());
    const fs::path file = dir_ / name;
    WriteFileReplacing(file, "old");
    WriteFileReplacing(file, "new");
    EXPECT_EQ(ReadFileBytes(file), "new");
    {
      FileReplacer out(file);
      out.Write("never committed");
    }
    EXPECT_EQ(ReadFileBytes(file), "new");
    EXPECT_EQ(Names(), std::vector<std::string>{name});
    // Removed so that the next name is again the only one in the folder.
    fs::remove(file);
  }
}

}  // namespace
