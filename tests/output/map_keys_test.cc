// Reading and saving the map service keys.
#include "output/map_keys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "base/file_error.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Checks where the two key files lie and how a key is read and saved, using real files with real
// modes and owners. A missing file is simply no key, whereas a file that is refused or cannot be
// written throws FileError.
TEST(MapKeysTest, KeyFilesLieInTheProgramFolder) {
  EXPECT_EQ(GoogleKeyFile("/opt/r"), fs::path("/opt/r/googleKey.txt"));
  EXPECT_EQ(BingKeyFile("/opt/r"), fs::path("/opt/r/bingKey.txt"));
}

TEST(MapKeysTest, NoFileIsNoKey) {
  TempFolder folder;
  EXPECT_EQ(ReadKey(folder.path() / "googleKey.txt"), std::nullopt);
}

TEST(MapKeysTest, SavesTheKeyAsTypedForTheOwnerOnly) {
  TempFolder folder;
  const fs::path file = folder.path() / "bingKey.txt";
  EXPECT_FALSE(SaveKey(file, ""));
  EXPECT_FALSE(fs::exists(file));
  // Longer than the new key, so bytes left over from an overwrite without truncation would show.
  // The file also starts as 0644, because a mode passed to open applies only to a file it creates.
  WriteFile(file, "old key that is longer");
  ::chmod(file.c_str(), 0644);
  EXPECT_TRUE(SaveKey(file, " new key "));
  EXPECT_EQ(ReadFile(file), " new key ");
  struct stat info;
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // An empty key is refused and leaves the saved one as it was.
  EXPECT_FALSE(SaveKey(file, ""));
  EXPECT_EQ(ReadFile(file), " new key ");
}

TEST(MapKeysTest, AKeyFileOfAnotherUserOrThatOthersMayWriteIsRefused) {
  TempFolder folder;
  const fs::path file = folder.path() / "googleKey.txt";
  struct Case {
    mode_t mode;
    uid_t owner;        // -1: ours
    const char* error;  // empty: read
  };
  std::vector<Case> cases = {
      {0600, static_cast<uid_t>(-1), ""},
      {0644, static_cast<uid_t>(-1), ""},
      {0666, static_cast<uid_t>(-1),
       "Key file is writable by others (mode 0666)"},
      {0602, static_cast<uid_t>(-1),
       "Key file is writable by others (mode 0602)"},
  };
  // The mode is 0644, accepted above, so only the owner can cause the refusal.
  if (::geteuid() == 0) {  // only root can give a file away
    cases.push_back(
        {0644, 65534, "Key file is owned by another user (uid 65534)"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // A new file belongs to the user running the test, and chown with -1 keeps that owner.
    fs::remove(file);
    WriteFile(file, "THEIR-KEY");
    ASSERT_EQ(::chown(file.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
    // Set explicitly, since the umask could take bits such as the 0002 of 0602 from a new file.
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    if (std::string(c.error).empty()) {
      EXPECT_EQ(ReadKey(file), "THEIR-KEY");
      continue;
    }
    try {
      ReadKey(file);
      ADD_FAILURE() << "read";
    } catch (const FileError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

TEST(MapKeysTest, AFailedSaveNeverNamesTheKey) {
  TempFolder folder;
  try {
    // The parent folder does not exist, so the save must fail.
    SaveKey(folder.path() / "missing" / "googleKey.txt", "SECRET-KEY");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos);
  }
}

}  // namespace
}  // namespace rideridu
