// The single-instance lock: a named mutex on Windows, an flock on a file in a
// private per-user folder elsewhere. Neither is ever released by hand; the
// system frees it when the process ends.
#include "app/single_instance.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rideridu {

#ifdef _WIN32

bool ClaimSingleInstance() {
  // The name has no namespace prefix, so it is per logon session.
  HANDLE mutex = CreateMutexA(nullptr, TRUE, kSingleInstanceName);
  if (mutex == nullptr) {
    throw std::system_error(static_cast<int>(GetLastError()),
                            std::system_category(), "CreateMutex");
  }
  return GetLastError() != ERROR_ALREADY_EXISTS;
}

#else

namespace {

[[noreturn]] void ThrowErrno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// A folder another user could create or swap would let them hold our lock or
// plant a file in its place: accept only a real folder of ours that nobody
// else may write.
bool IsPrivateFolder(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 077) == 0;
}

std::string TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp != nullptr && tmp[0] == '/') return tmp;
  return "/tmp";
}

}  // namespace

std::string SingleInstanceLockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime)) {
    return runtime;
  }
  const std::string folder =
      TempFolder() + "/rideridu-" + std::to_string(geteuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    ThrowErrno("Cannot create " + folder);
  }
  if (!IsPrivateFolder(folder)) {
    errno = EPERM;
    ThrowErrno(folder + " is not a private folder of this user");
  }
  return folder;
}

bool ClaimSingleInstance() {
  const std::string path =
      SingleInstanceLockFolder() + "/" + kSingleInstanceName + ".lock";
  const int fd =
      open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) ThrowErrno("Cannot open " + path);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      close(fd);
      return false;
    }
    ThrowErrno("Cannot lock " + path);
  }
  // The descriptor stays open for the life of the process: the lock goes
  // with it.
  return true;
}

#endif

}  // namespace rideridu
