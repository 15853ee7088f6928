// The user's configuration folder: where it is, that it is made private, and
// the one-time copy of an earlier install's settings and keys into it.
#include "output/config_folder.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <sstream>

#include "base/file_error.h"
#include "output/map_keys.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;

// Checks where the configuration folder lies, when it is refused and what is copied into it, using
// real folders, links, FIFOs and permissions. Each test works below its own temporary root_, where
// root_/program plays the earlier install, and points HOME or XDG_CONFIG_HOME there. The
// environment belongs to the whole process, so SetUp saves both variables and TearDown restores
// them. Refusals are compared as text through ErrorOf, skipped files through the list of notes.
// Some cases depend on whether the tests run as root, who can give files away but is not stopped
// by permissions.
constexpr uid_t kNobody = 65534;
bool AsRoot() { return ::geteuid() == 0; }

// Runs `check` in a child process, as the ordinary user "nobody" when the
// tests run as root: root reads any file, so a permission that stops a user
// would not stop it. Returns what `check` found wrong, empty when nothing.
std::string RunAsOrdinaryUser(const std::function<std::string()>& check) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    std::string report;
    // The order matters: after setuid the process is no longer root and could not change its
    // groups any more.
    if (AsRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
                     ::setuid(kNobody) != 0)) {
      report = "cannot become nobody";
    } else {
      // An exception must not leave the child, or it would unwind into a second copy of the test
      // run. It is turned into a report instead.
      try {
        report = check();
      } catch (const std::exception& error) {
        report = std::string("exception: ") + error.what();
      }
    }
    // The report is written straight to the pipe, because _exit ends the child without flushing
    // streams or running the exit handlers it inherited from the parent.
    [[maybe_unused]] ssize_t written =
        ::write(pipe_fds[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string report;
  char buffer[512];
  // Reading ends when each write end of the pipe is closed. The parent therefore closes its own
  // copy first; otherwise this loop would wait forever.
  for (ssize_t got; (got = ::read(pipe_fds[0], buffer, sizeof(buffer))) > 0;)
    report.append(buffer, static_cast<size_t>(got));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return report;
}

// The text of the FileError `step` throws, or "no error".
std::string ErrorOf(const std::function<void()>& step) {
  // Only FileError is turned into text. Another kind of exception passes through to the test and
  // fails it.
  try {
    step();
  } catch (const FileError& error) {
    return error.what();
  }
  return "no error";
}

class ConfigFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process ID and the test's name keep runs side by side apart. The folder is removed first
    // in case an earlier run with the same ID left it behind.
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
    // The value is copied, since a later setenv may invalidate the pointer. An unset variable
    // leaves `saved` empty, and RestoreEnv then unsets it again instead of setting it to an empty
    // text.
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
    // The temporary stream is closed at the end of the statement, so the file is complete when
    // Write returns.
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
    // Drops the file type and keeps the permission bits. If stat fails, the zeroed struct gives 0,
    // which matches none of the expected modes.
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
  // SetUp made only the program folder, so home, .config and rideridu all have to be created by
  // this call.
  const fs::path folder = PrepareUserConfigFolder(root_ / "program");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(Mode(folder), 0700u);
  EXPECT_EQ(Mode(folder.parent_path()), 0700u);  // ~/.config, new here
  // Made again, it is simply used.
  EXPECT_EQ(PrepareUserConfigFolder(root_ / "program"), folder);
}

TEST_F(ConfigFolderTest, WhatStandsInTheWayIsNamed) {
  setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
  const fs::path folder = root_ / "xdg" / "rideridu";
  // `make` builds the obstacle and `named` is the path the message must point to: the base folder
  // itself when that is the file in the way, otherwise the folder below it.
  struct Case {
    const char* what;
    std::function<void()> make;
    fs::path named;
    const char* error;
  };
  const Case cases[] = {
      {"XDG_CONFIG_HOME is a file", [&] { Write(root_ / "xdg", "x"); },
       root_ / "xdg", "Is a file, not a folder"},
      {"the folder is a file",
       [&] {
         fs::create_directory(root_ / "xdg");
         Write(folder, "x");
       },
       folder, "Is a file, not a folder"},
      {"the folder is a FIFO",
       [&] {
         fs::create_directory(root_ / "xdg");
         ::mkfifo(folder.c_str(), 0600);
       },
       folder, "Is a FIFO, not a folder"},
      {"the folder is a link to nothing",
       [&] {
         fs::create_directory(root_ / "xdg");
         fs::create_symlink(root_ / "gone", folder);
       },
       folder, "Is a link that leads nowhere, not a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case builds xdg anew, as a file or as a folder, so what the case before left there has
    // to go first.
    fs::remove_all(root_ / "xdg");
    c.make();
    EXPECT_EQ(ErrorOf([&] { PrepareUserConfigFolder(root_ / "program"); }),
              std::string(c.error) + ": " + c.named.string());
  }
}

TEST_F(ConfigFolderTest, AFolderOthersMayWriteIsRefusedThroughALinkToo) {
  setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
  const fs::path folder = root_ / "xdg" / "rideridu";
  const fs::path shared = root_ / "shared";
  struct Case {
    const char* what;
    bool linked;  // the folder is a link to `shared`
    mode_t mode;
    uid_t owner;        // -1: ours
    gid_t group;        // -1: ours
    std::string error;  // empty: used
  };
  // chown takes -1 as "leave unchanged", so these rows also work for an ordinary user.
  const uid_t ours = static_cast<uid_t>(-1);
  const gid_t our_group = static_cast<gid_t>(-1);
  std::vector<Case> cases = {
      {"private", false, 0700, ours, our_group, ""},
      {"readable by others", false, 0755, ours, our_group, ""},
      {"writable by all", false, 0777, ours, our_group,
       "is writable by others (mode 0777): " + folder.string()},
      {"a link to a folder all may write", true, 01777, ours, our_group,
       "is writable by others (mode 1777): " + folder.string() + " (which is " +
           shared.string() + ")"},
  };
  if (AsRoot()) {
    // Only root can give a folder away or to another group.
    cases.push_back(
        {"a link to another user's folder", true, 0700, kNobody, our_group,
         "is owned by another user (uid 65534): " + folder.string() +
             " (which is " + shared.string() + ")"});
    cases.push_back({"writable by another group", false, 0770, ours, kNobody,
                     "is writable by others (mode 0770): " + folder.string()});
    // root's group holds root alone, as a user private group does.
    const group* root_group = ::getgrgid(0);
    // gr_mem lists a group's further members and ends with a null pointer, so a null first entry
    // means there are none. Mode 0770 is then expected to be accepted, where the row above expects
    // a refusal.
    if (root_group != nullptr && root_group->gr_mem[0] == nullptr) {
      cases.push_back(
          {"writable by the user's private group", false, 0770, ours, 0, ""});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ / "xdg");
    fs::remove_all(shared);
    fs::create_directories(root_ / "xdg");
    // Owner and mode are set on the real folder, while the call under test reaches it through
    // `folder`, which may be the link.
    const fs::path real = c.linked ? shared : folder;
    fs::create_directory(real);
    if (c.linked) fs::create_symlink(shared, folder);
    ASSERT_EQ(::chown(real.c_str(), c.owner, c.group), 0);
    // The mode is set explicitly because the umask limits what create_directory gives: with umask
    // 022, 0777 would become 0755 and the case would test nothing.
    ASSERT_EQ(::chmod(real.c_str(), c.mode), 0);
    const std::string error =
        ErrorOf([&] { PrepareUserConfigFolder(root_ / "program"); });
    if (c.error.empty()) {
      EXPECT_EQ(error, "no error");
    } else {
      EXPECT_EQ(error, "The configuration folder " + c.error +
                           "; only a folder of your own that nobody else may "
                           "write is used");
      // Nothing of the program folder was put there.
      EXPECT_FALSE(fs::exists(real / ".copied-from-program-folder"));
    }
  }
}

TEST_F(ConfigFolderTest, CopiesAnEarlierInstallsFilesOnce) {
  setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
  const fs::path program = root_ / "program";
  Write(program / "zoravi.ini", "/photos\r\n1\r\n2\r\n3\r\n");
  Write(program / "googleKey.txt", "OLD-G");
  Write(program / "bingKey.txt", "OLD-B");
  // The folder exists already and holds a newer Bing key, so the copy has to decide file by file
  // and not by whether the folder is there.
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
  // The program folder still holds OLD-G and the copy is gone, so the key stays away only if the
  // first copy is remembered.
  PrepareUserConfigFolder(program);
  EXPECT_FALSE(fs::exists(folder / "googleKey.txt"));
}

TEST_F(ConfigFolderTest, CopiesOnlyRegularFilesWithinBoundsAndNotesTheRest) {
  setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
  const fs::path program = root_ / "program";
  // One byte over the limit, the smallest size that has to be refused.
  Write(program / "zoravi.ini", std::string(kMaxSettingsBytes + 1, '1'));
  ASSERT_EQ(::mkfifo((program / "googleKey.txt").c_str(), 0600), 0);
  // Reading through this link would never reach an end, and opening the FIFO above would wait for
  // a writer. Both have to be recognised by their type before they are read.
  fs::create_symlink("/dev/zero", program / "bingKey.txt");

  std::vector<std::string> notes;
  // Runs on a thread of its own, so a blocked copy fails the test after ten seconds instead of
  // hanging it.
  auto prepared = std::async(std::launch::async, [&] {
    return PrepareUserConfigFolder(program, &notes);
  });
  if (prepared.wait_for(std::chrono::seconds(10)) !=
      std::future_status::ready) {
    // Let a read blocked on the FIFO go on, then fail.
    ::close(::open((program / "googleKey.txt").c_str(), O_WRONLY));
    // FAIL returns from the test, and the destructor of a future from std::async waits for its
    // thread. The FIFO is therefore opened for writing first, which lets a blocked reader go on.
    FAIL() << "the copy blocked";
  }
  const fs::path folder = prepared.get();
  for (const char* name : {"zoravi.ini", "googleKey.txt", "bingKey.txt"}) {
    EXPECT_FALSE(fs::exists(folder / name)) << name;
  }
  const std::string not_copied = " (not copied into " + folder.string() + ")";
  // The notes are compared in order as well: settings, Google key, Bing key.
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "Skipped " + (program / "zoravi.ini").string() +
                           ": Settings file is too large" + not_copied,
                       "Skipped " + (program / "googleKey.txt").string() +
                           ": Not a regular file" + not_copied,
                       "Skipped " + (program / "bingKey.txt").string() +
                           ": Not a regular file" + not_copied,
                   }));
  // The look was taken once: later starts say nothing more.
  notes.clear();
  PrepareUserConfigFolder(program, &notes);
  EXPECT_TRUE(notes.empty());
}

TEST_F(ConfigFolderTest, AKeyFileTheUserMayNotReadIsSkippedAndKeysCanBeSaved) {
  // A program folder whose Google key is a link to a file of root's alone.
  const fs::path program = root_ / "program";
  const fs::path xdg = root_ / "xdg";
  fs::create_directories(xdg);
  Write(root_ / "root-only.txt", "ROOT-KEY");
  ::chmod((root_ / "root-only.txt").c_str(), 0600);
  fs::create_symlink(root_ / "root-only.txt", program / "googleKey.txt");
  Write(program / "bingKey.txt", "OLD-B");
  // As root, the check runs as nobody, who must own xdg to create the folder in it, while the key
  // stays readable by root alone. Otherwise the key file belongs to the user running the tests, so
  // its mode has to be 0 to deny the read.
  if (AsRoot()) {
    ASSERT_EQ(::chown(xdg.c_str(), kNobody, kNobody), 0);
  } else {
    ::chmod((root_ / "root-only.txt").c_str(), 0);
  }
  setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  const fs::path folder = xdg / "rideridu";
  // The check returns text because a failed EXPECT in the child would not reach the parent's
  // results.
  const std::string report = RunAsOrdinaryUser([&]() -> std::string {
    std::vector<std::string> notes;
    if (PrepareUserConfigFolder(program, &notes) != folder) return "folder";
    // The note names the link in the program folder, not the file it leads to.
    const std::string expected_note =
        "Skipped " + (program / "googleKey.txt").string() +
        ": File access denied (not copied into " + folder.string() + ")";
    if (notes != std::vector<std::string>{expected_note}) {
      return "notes: " + (notes.empty() ? "none" : notes[0]);
    }
    if (ReadKey(BingKeyFile(folder)) != "OLD-B") return "Bing key not copied";
    if (fs::exists(GoogleKeyFile(folder))) return "Google key copied";
    // Storing a key works, now and on the next start.
    if (!SaveKey(GoogleKeyFile(folder), "NEW-G")) return "not saved";
    notes.clear();
    // Stands for the next start: it must neither note the unreadable key again nor replace the one
    // just saved.
    PrepareUserConfigFolder(program, &notes);
    if (!notes.empty()) return "noted again: " + notes[0];
    if (ReadKey(GoogleKeyFile(folder)) != "NEW-G") return "saved key lost";
    return "";
  });
  EXPECT_EQ(report, "");
}

}  // namespace
}  // namespace rideridu
