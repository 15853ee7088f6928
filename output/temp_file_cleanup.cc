// The signal handler that removes unfinished temporary files, and the table it
// reads. The handler only calls async-signal-safe functions: the table holds a
// folder descriptor and the bare name in a fixed buffer per file.
#include "temp_file_cleanup.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

namespace rideridu {
namespace {

struct Slot {
  std::atomic<bool> claimed{false};
  // Set last when the slot is filled, cleared first when it is emptied: the
  // handler reads the name only while it is valid.
  std::atomic<int> folder_fd{-1};
  char name[256] = {};
};

// A few writes can be open at once (a page and the settings file, say).
constexpr int kSlots = 16;
Slot g_slots[kSlots];

void RemoveTempFilesAndRaise(int signal_number) {
  for (Slot& slot : g_slots) {
    const int folder_fd = slot.folder_fd.load();
    if (folder_fd >= 0) ::unlinkat(folder_fd, slot.name, 0);
  }
  // SA_RESETHAND restored the default action: the signal, raised again, ends
  // the process with the status the shell expects once the handler returns.
  ::raise(signal_number);
}

void InstallHandlers() {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current;
    if (::sigaction(signal_number, nullptr, &current) != 0) continue;
    // A program that handles the signal itself, or ignores it (nohup), keeps
    // its choice.
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL)
      continue;
    struct sigaction action = {};
    action.sa_handler = RemoveTempFilesAndRaise;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

int RememberTempFile(const std::filesystem::path& folder,
                     const std::string& name) {
  static std::once_flag installed;
  std::call_once(installed, InstallHandlers);
  if (name.size() >= sizeof(Slot::name)) return -1;
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = g_slots[i];
    if (slot.claimed.exchange(true)) continue;
    const int folder_fd = ::open(folder.empty() ? "." : folder.c_str(),
                                 O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) {
      slot.claimed.store(false);
      return -1;
    }
    std::memcpy(slot.name, name.c_str(), name.size() + 1);
    slot.folder_fd.store(folder_fd);
    return i;
  }
  return -1;
}

void ForgetTempFile(int slot_index) {
  if (slot_index < 0 || slot_index >= kSlots) return;
  Slot& slot = g_slots[slot_index];
  const int folder_fd = slot.folder_fd.exchange(-1);
  if (folder_fd >= 0) ::close(folder_fd);
  slot.claimed.store(false);
}

}  // namespace rideridu
