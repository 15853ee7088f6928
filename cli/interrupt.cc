// The SIGINT flag of a sweep. The handler only stores to a lock-free atomic,
// which is safe in a signal handler.
#include "cli/interrupt.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace rideridu::cli {
namespace {

std::atomic<bool> sigint_seen{false};
static_assert(std::atomic<bool>::is_always_lock_free);

struct sigaction previous_action;

extern "C" void SetInterrupted(int) {
  sigint_seen.store(true, std::memory_order_relaxed);
}

}  // namespace

InterruptFlag::InterruptFlag() {
  sigint_seen.store(false);
  struct sigaction current;
  if (::sigaction(SIGINT, nullptr, &current) != 0 ||
      ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN)) {
    return;
  }
  struct sigaction action = {};
  action.sa_handler = SetInterrupted;
  sigemptyset(&action.sa_mask);
  installed_ = ::sigaction(SIGINT, &action, &previous_action) == 0;
}

InterruptFlag::~InterruptFlag() {
  if (installed_) ::sigaction(SIGINT, &previous_action, nullptr);
}

const std::atomic<bool>* InterruptFlag::flag() const { return &sigint_seen; }

bool InterruptFlag::interrupted() const {
  return sigint_seen.load(std::memory_order_relaxed);
}

void InterruptFlag::Raise() {
  std::fflush(nullptr);
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  installed_ = false;
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGINT);
  std::_Exit(130);  // not reached: the signal ends the process
}

}  // namespace rideridu::cli
