// Ctrl-C during a sweep: the sweep stops within a read and leaves the earlier
// output as it was, and the command then ends by the signal as a shell expects.
#pragma once

#include <atomic>

namespace rideridu::cli {

// While one stands, SIGINT only sets the flag (unless SIGINT was ignored when
// it was made, as for a job started in the background: then it stays ignored).
class InterruptFlag {
 public:
  InterruptFlag();
  InterruptFlag(const InterruptFlag&) = delete;
  InterruptFlag& operator=(const InterruptFlag&) = delete;
  ~InterruptFlag();

  // For SweepControl::cancel and the walk.
  const std::atomic<bool>* flag() const;
  bool interrupted() const;
  // Ends the process by SIGINT, its default action restored.
  [[noreturn]] void Raise();

 private:
  bool installed_ = false;
};

}  // namespace rideridu::cli
