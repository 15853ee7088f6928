// Command lines run through the shell, their output collected.
#include "tests/support/shell_command.h"

#include <sys/wait.h>

#include <cstdio>

namespace rideridu::testing {

CommandRun RunShellCommand(const std::string& command) {
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    out.append(buffer, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace rideridu::testing
