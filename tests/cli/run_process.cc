// fork and exec with pipes, a deadline and the child's resource usage.
#include "tests/cli/run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>

namespace rideridu::testing {

// Starts a program in a forked child and collects what it prints and how it ended. RunProcess
// connects it through three pipes and RunOnTerminal through a pseudo-terminal, and both leave the
// child to this function, which never returns into the test's code. The parent closes its copies
// of the child's pipe ends before reading, because end of file comes only when the last writer is
// gone. Both reap the child before they return.
void ExecOrExit(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  // execvp needs the closing null and returns only on failure; _exit then skips the exit handlers
  // and stdio buffers copied from the test program.
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  ::_exit(127);
}

ProcessRun RunProcess(const std::vector<std::string>& argv,
                      const ProcessOptions& options) {
  int in[2], out[2], err[2];
  // The dup2 copies on 0, 1 and 2 don't inherit close-on-exec, so the program keeps just those.
  // Otherwise it would hold the write end of its own stdin and never see it close.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
      ::pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    // As from a terminal, whatever the test runner ignores.
    for (int signal_number : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE})
      ::signal(signal_number, SIG_DFL);
    ::dup2(in[0], 0);
    if (options.stdout_file.empty()) {
      ::dup2(out[1], 1);
    } else {
      // There is no O_CREAT, so the file must already exist.
      const int fd = ::open(options.stdout_file.c_str(), O_WRONLY);
      ::dup2(fd, 1);
    }
    ::dup2(err[1], 2);
    ExecOrExit(argv);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // A child that exits without reading its input then makes the write fail instead of killing the
  // test.
  auto* old_pipe = ::signal(SIGPIPE, SIG_IGN);
  if (!options.input.empty()) [[maybe_unused]]
    auto n = ::write(in[1], options.input.data(), options.input.size());
  ::close(in[1]);
  ::signal(SIGPIPE, old_pipe);
  // The callback finishes before the deadline starts to count.
  if (options.while_running) options.while_running(pid);

  ProcessRun run;
  const auto deadline = std::chrono::steady_clock::now() + options.deadline;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open_pipes = 2;
  while (open_pipes > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      // After the kill, wait4 reports SIGKILL, so exit_code stays -1.
      run.timed_out = true;
      ::kill(pid, SIGKILL);
      break;
    }
    if (::poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        ::close(fds[i].fd);
        // poll skips negative descriptors, so the other pipe can go on alone.
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (const pollfd& fd : fds)
    if (fd.fd >= 0) ::close(fd.fd);
  int status = 0;
  // wait4 gives the usage of this child, not a maximum over earlier ones.
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  run.max_rss_kb = usage.ru_maxrss;
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

// Everything shown on a terminal by `argv` run with it as stdin, stdout and
// stderr.
std::string RunOnTerminal(const std::vector<std::string>& argv, int& status) {
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) ExecOrExit(argv);
  std::string shown;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    // Waiting at most 100 ms at a time lets the loop recheck its deadline while the program is
    // silent.
    pollfd fd{master, POLLIN, 0};
    if (::poll(&fd, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the program has gone
    shown.append(buffer, static_cast<size_t>(n));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  ::close(master);
  return shown;
}

std::vector<std::string> Cli(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), RIDERIDU_CLI);
  return arguments;
}

std::vector<std::string> CliAsNobody(std::vector<std::string> arguments) {
  std::vector<std::string> command = {"setpriv", "--reuid=65534",
                                      "--regid=65534", "--clear-groups",
                                      RIDERIDU_CLI};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

}  // namespace rideridu::testing
