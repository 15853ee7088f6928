// Runs a program as a user would, with a deadline so that a hang fails the
// test instead of blocking it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace rideridu::testing {

struct ProcessRun {
  bool timed_out = false;  // killed at the deadline
  int exit_code = -1;      // when it exited
  int signal = 0;          // when a signal ended it
  std::string out;
  std::string err;
  long max_rss_kb = 0;  // peak resident memory
};

struct ProcessOptions {
  std::string input;        // written to its stdin, then closed
  std::string stdout_file;  // stdout goes there instead of `out`
  std::chrono::seconds deadline{20};
  // Called once the process runs, with its pid, while its output is read.
  std::function<void(pid_t)> while_running;
};

ProcessRun RunProcess(const std::vector<std::string>& argv,
                      const ProcessOptions& options = {});

// In a forked child: runs `argv` (looked up on PATH), or exits with 127.
[[noreturn]] void ExecOrExit(const std::vector<std::string>& argv);

// Everything shown on a terminal by `argv` run with it as stdin, stdout and
// stderr; `status` as waitpid gives it.
std::string RunOnTerminal(const std::vector<std::string>& argv, int& status);

// The rideridu-cli under test with its arguments.
std::vector<std::string> Cli(std::vector<std::string> arguments);
// The same, run by the unprivileged user nobody, for whom permissions count.
std::vector<std::string> CliAsNobody(std::vector<std::string> arguments);

}  // namespace rideridu::testing
