// Runs a command line through the shell for tests of the programs as a user
// runs them (rideridu-cli, gpsbabel).
#pragma once

#include <string>

namespace rideridu::testing {

struct CommandRun {
  int exit_code;       // -1 when the command did not exit normally
  std::string output;  // what it wrote to standard output
};

// Add " 2>&1" to `command` to collect standard error as well.
CommandRun RunShellCommand(const std::string& command);

#ifdef RIDERIDU_CLI
// rideridu-cli with `arguments` (shell words), standard error included. The
// test target that uses it names the program in RIDERIDU_CLI.
inline CommandRun RunCli(const std::string& arguments) {
  return RunShellCommand(std::string(RIDERIDU_CLI) + " " + arguments + " 2>&1");
}
#endif

}  // namespace rideridu::testing
