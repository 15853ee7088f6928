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

#include <filesystem>

#include "base/file_error.h"
#include "output/config_folder.h"
#endif

namespace rideridu {

#ifdef _WIN32

bool ClaimSingleInstance(std::string* note) {
  // The name has no namespace prefix, so it is per logon session.
  HANDLE mutex = CreateMutexA(nullptr, TRUE, kSingleInstanceName);
  if (mutex == nullptr) {
    if (note == nullptr) {
      throw std::system_error(static_cast<int>(GetLastError()),
                              std::system_category(), "CreateMutex");
    }
    *note =
        "Started without the single-instance lock, so a second copy will "
        "not be noticed.\nCreateMutex failed";
    return true;
  }
  return GetLastError() != ERROR_ALREADY_EXISTS;
}

#else

namespace {

[[noreturn]] void ThrowErrno(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

// The session's runtime folder: made by the system for this user alone.
// Anything else there is refused, a link included.
bool IsPrivateRuntimeFolder(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 077) == 0;
}

// The user's cache folder: $XDG_CACHE_HOME, else ~/.cache. Inside the home
// folder no other user can take the name first, as one could in /tmp.
std::filesystem::path UserCacheFolder() {
  const char* cache_home = std::getenv("XDG_CACHE_HOME");
  if (cache_home != nullptr && cache_home[0] == '/') {
    return std::filesystem::path(cache_home) / "rideridu";
  }
  return HomeFolder() / ".cache" / "rideridu";
}

}  // namespace

std::string SingleInstanceLockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' &&
      IsPrivateRuntimeFolder(runtime)) {
    return runtime;
  }
  const std::filesystem::path folder = UserCacheFolder();
  MakePrivateFolder(folder);
  CheckOwnFolder(folder, "lock folder");
  return folder.string();
}

bool ClaimSingleInstance(std::string* note) {
  std::string path;
  try {
    path = SingleInstanceLockFolder() + "/" + kSingleInstanceName + ".lock";
    const int fd =
        open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) ThrowErrno(errno, "Cannot open " + path);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      close(fd);
      if (error == EWOULDBLOCK) return false;
      ThrowErrno(error, "Cannot lock " + path);
    }
    // The descriptor stays open for the life of the process: the lock goes
    // with it.
    return true;
  } catch (const std::exception& error) {
    // Without the lock the program still works; only a second copy goes
    // unnoticed.
    if (note == nullptr) throw;
    *note = std::string(
                "Started without the single-instance lock, so a second copy "
                "will not be noticed.\n") +
            error.what();
    return true;
  }
}

#endif

}  // namespace rideridu
