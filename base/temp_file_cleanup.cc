// The signal handler that removes unfinished temporary files, and the table it
// reads. The handler only calls async-signal-safe functions: the table holds a
// folder descriptor and the bare name in a fixed buffer per file.
#include "base/temp_file_cleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>

namespace rideridu {
namespace {

struct Slot {
  std::atomic<bool> claimed{false};
  // Set last when the slot is filled, cleared first when it is emptied: the
  // handler reads the name only while it is valid.
  std::atomic<int> folder_fd{-1};
  char name[256] = {};
};

// The random part of a temporary file's name.
constexpr int kTempHexDigits = 12;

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

std::string TempFileName(const std::string& target_name) {
  static std::mt19937_64 generator{std::random_device{}()};
  static std::mutex generator_mutex;
  uint64_t v;
  {
    std::lock_guard<std::mutex> lock(generator_mutex);
    v = generator();
  }
  constexpr char kDigits[] = "0123456789abcdef";
  std::string suffix;
  for (int i = 0; i < kTempHexDigits; ++i, v >>= 4) suffix += kDigits[v & 0xF];
  return "." + target_name + "." + suffix + ".tmp";
}

bool IsTempFileName(std::string_view name) {
  constexpr std::string_view kEnd = ".tmp";
  // "." NAME "." hex ".tmp", NAME not empty.
  if (name.size() < 1 + 1 + 1 + kTempHexDigits + kEnd.size()) return false;
  if (name.front() != '.' || !name.ends_with(kEnd)) return false;
  name.remove_suffix(kEnd.size());
  const std::string_view hex = name.substr(name.size() - kTempHexDigits);
  for (char c : hex) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return name[name.size() - kTempHexDigits - 1] == '.';
}

void RemoveStaleTempFiles(const std::filesystem::path& folder,
                          std::chrono::seconds max_age) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  const int dir_fd = ::dirfd(dir);
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTempFileName(entry->d_name)) continue;
    struct stat info;
    if (::fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    // Only a file this user wrote: a link or another user's file may be
    // someone else's, whatever its name.
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    if (now - info.st_mtime < max_age.count()) continue;
    ::unlinkat(dir_fd, entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace rideridu
