// The user's configuration folder: where it is, that it is made private, and
// the one-time copy of an earlier install's settings and keys into it.
#include "output/config_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "exif/errors.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;

class ConfigFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("rideridu-config-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "program");
    SaveEnv("XDG_CONFIG_HOME", xdg_);
    SaveEnv("HOME", home_);
  }
  void TearDown() override {
    RestoreEnv("XDG_CONFIG_HOME", xdg_);
    RestoreEnv("HOME", home_);
    fs::remove_all(root_);
  }

  static void SaveEnv(const char* name, std::optional<std::string>& saved) {
    if (const char* value = std::getenv(name)) saved = value;
  }
  static void RestoreEnv(const char* name,
                         const std::optional<std::string>& saved) {
    if (saved) {
      setenv(name, saved->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  static void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static unsigned Mode(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
  }

  fs::path root_;
  std::optional<std::string> xdg_;
  std::optional<std::string> home_;
};

TEST_F(ConfigFolderTest, FollowsXdgConfigHomeElseHomeDotConfig) {
  setenv("HOME", (root_ / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
  EXPECT_EQ(UserConfigFolder(), root_ / "xdg" / "rideridu");
  // A relative value is not a base folder and is ignored.
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(UserConfigFolder(), root_ / "home" / ".config" / "rideridu");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(UserConfigFolder(), root_ / "home" / ".config" / "rideridu");
}

TEST_F(ConfigFolderTest, IsMadePrivateWithItsParents) {
  setenv("HOME", (root_ / "home").c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  const fs::path folder = PrepareUserConfigFolder(root_ / "program");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(Mode(folder), 0700u);
  EXPECT_EQ(Mode(folder.parent_path()), 0700u);  // ~/.config, new here
  // Made again, it is simply used.
  EXPECT_EQ(PrepareUserConfigFolder(root_ / "program"), folder);
}

TEST_F(ConfigFolderTest, AFileInTheWayIsNamed) {
  setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
  Write(root_ / "xdg", "not a folder");
  try {
    PrepareUserConfigFolder(root_ / "program");
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find((root_ / "xdg").string()),
              std::string::npos)
        << error.what();
  }
}

TEST_F(ConfigFolderTest, CopiesAnEarlierInstallsFilesOnce) {
  setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
  const fs::path program = root_ / "program";
  Write(program / "zoravi.ini", "/photos\r\n1\r\n2\r\n3\r\n");
  Write(program / "googleKey.txt", "OLD-G");
  Write(program / "bingKey.txt", "OLD-B");
  fs::create_directories(root_ / "xdg" / "rideridu");
  Write(root_ / "xdg" / "rideridu" / "bingKey.txt", "NEW-B");

  const fs::path folder = PrepareUserConfigFolder(program);
  EXPECT_EQ(Read(folder / "zoravi.ini"), "/photos\r\n1\r\n2\r\n3\r\n");
  EXPECT_EQ(Read(folder / "googleKey.txt"), "OLD-G");
  EXPECT_EQ(Mode(folder / "googleKey.txt"), 0600u);
  EXPECT_EQ(Read(folder / "bingKey.txt"), "NEW-B");    // the user's own stays
  EXPECT_TRUE(fs::exists(program / "googleKey.txt"));  // nothing is moved

  // A key the user deleted later does not come back.
  fs::remove(folder / "googleKey.txt");
  PrepareUserConfigFolder(program);
  EXPECT_FALSE(fs::exists(folder / "googleKey.txt"));
}

}  // namespace
}  // namespace rideridu
