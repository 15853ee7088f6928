// The open-file limit, read and raised with getrlimit/setrlimit.
#include "base/open_file_limit.h"

#include <dirent.h>
#include <sys/resource.h>

#include <cerrno>

namespace rideridu {

void RaiseOpenFileLimit() {
  struct rlimit limit;
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  if (limit.rlim_cur == limit.rlim_max) return;
  // An unlimited hard limit is not a value the kernel takes for the soft one;
  // a million descriptors is more than any run needs.
  constexpr rlim_t kEnough = 1 << 20;
  const rlim_t wanted =
      limit.rlim_max == RLIM_INFINITY ? kEnough : limit.rlim_max;
  if (wanted <= limit.rlim_cur) return;
  limit.rlim_cur = wanted;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

size_t OpenFilesLeft() {
  struct rlimit limit;
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 ||
      limit.rlim_cur == RLIM_INFINITY)
    return 1 << 20;
  size_t open = 0;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    while (::readdir(dir) != nullptr) ++open;
    open = open > 3 ? open - 3 : 0;  // ".", ".." and the listing's own
    ::closedir(dir);
  } else {
    open = 16;
  }
  const size_t soft = static_cast<size_t>(limit.rlim_cur);
  return soft > open ? soft - open : 0;
}

bool IsOutOfFiles(int error_number) {
  return error_number == EMFILE || error_number == ENFILE;
}

}  // namespace rideridu
