// `rideridu-cli key google` typed at a terminal: the key is not echoed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>

#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

// Everything the terminal shows until the program ends (or the deadline).
std::string ReadUntilEnd(int master, pid_t pid, bool& timed_out) {
  // Gathers what the pseudo-terminal's master side delivers. The caller must pass `timed_out` as
  // false, since it is written here only when the deadline passes.
  std::string shown;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    // Waiting at most 100 ms a turn lets the deadline be checked even while the program is silent.
    // The read below runs only when poll reports something, so it does not block.
    if (::poll(&fd, 1, 100) > 0) {
      char buffer[256];
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) return shown;  // EIO once the program has gone
      shown.append(buffer, static_cast<size_t>(n));
    }
    if (std::chrono::steady_clock::now() > deadline) {
      // The kill comes before returning because the caller then waits for the process without a
      // time limit; a hung program would hang the test.
      timed_out = true;
      ::kill(pid, SIGKILL);
      return shown;
    }
  }
}

TEST(CliKeyTerminalTest, AKeyTypedAtATerminalIsNotEchoed) {
  testing::TempFolder folder;
  const std::string program = folder.path().string();
  int master = -1;
  // The child gets the terminal as its input, output and error, so an echoed key would come back
  // through `master` along with the program's own text.
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::execl(RIDERIDU_CLI, RIDERIDU_CLI, "key", "google", "--program-folder",
            program.c_str(), nullptr);
    ::_exit(127);
  }
  // Typed after the prompt, as a user would.
  std::string shown;
  // Up to 100 waits of 100 ms, about ten seconds, for the prompt. Typing earlier could meet a
  // terminal whose echo is still on.
  for (int i = 0; i < 100 && shown.find("key") == std::string::npos; ++i) {
    pollfd fd{master, POLLIN, 0};
    if (::poll(&fd, 1, 100) > 0) {
      char buffer[256];
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n > 0) shown.append(buffer, static_cast<size_t>(n));
    }
  }
  // Nine characters and the newline that completes the line; the saved file is expected to hold
  // the nine alone.
  ASSERT_EQ(::write(master, "TYPED-KEY\n", 10), 10);
  bool timed_out = false;
  shown += ReadUntilEnd(master, pid, timed_out);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  EXPECT_FALSE(timed_out) << shown;
  // A failed exec ends the child with 127 and is caught here too.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
  EXPECT_THAT(shown, ::testing::HasSubstr("Google Maps key"));
  EXPECT_THAT(shown, ::testing::HasSubstr("saved"));
  // The first half of the key is enough to look for, so a partial echo fails as well.
  EXPECT_THAT(shown, ::testing::Not(::testing::HasSubstr("TYPED")));
  EXPECT_EQ(testing::ReadFile(folder.path() / "googleKey.txt"), "TYPED-KEY");
}

}  // namespace
}  // namespace rideridu
