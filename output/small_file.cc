// Reading a small file whole without ever blocking or filling memory.
#include "output/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/atomic_file.h"
#include "base/file_error.h"

namespace rideridu {

std::optional<SmallFile> ReadSmallFile(const std::filesystem::path& path,
                                       size_t max_bytes,
                                       const std::string& too_large) {
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    if (errno == ENXIO) throw FileError("Not a regular file");
    ThrowFileError(errno);
  }
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat info;
  if (::fstat(fd, &info) != 0) ThrowFileError(errno);
  if (S_ISDIR(info.st_mode)) ThrowFileError(EISDIR);
  if (!S_ISREG(info.st_mode)) throw FileError("Not a regular file");
  SmallFile file;
  file.owner = info.st_uid;
  file.group = info.st_gid;
  file.mode = info.st_mode;
  // One byte more than allowed tells a file at the bound from a larger one.
  file.bytes.resize(max_bytes + 1);
  size_t size = 0;
  while (size < file.bytes.size()) {
    const ssize_t got =
        ::read(fd, file.bytes.data() + size, file.bytes.size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowFileError(errno);
    if (got == 0) break;
    size += static_cast<size_t>(got);
  }
  if (size > max_bytes) throw FileError(too_large);
  file.bytes.resize(size);
  return file;
}

}  // namespace rideridu
