// Reading and saving the map service keys.
#include "output/map_keys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "exif/errors.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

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
  WriteFile(file, "old key that is longer");
  ::chmod(file.c_str(), 0644);
  EXPECT_TRUE(SaveKey(file, " new key "));
  EXPECT_EQ(ReadFile(file), " new key ");
  struct stat info;
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(SaveKey(file, ""));
  EXPECT_EQ(ReadFile(file), " new key ");
}

TEST(MapKeysTest, AFailedSaveNeverNamesTheKey) {
  TempFolder folder;
  try {
    SaveKey(folder.path() / "missing" / "googleKey.txt", "SECRET-KEY");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos);
  }
}

}  // namespace
}  // namespace rideridu
