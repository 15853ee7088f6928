// Writes an output file beside its target and renames it into place.
#include "atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "exif/errors.h"

namespace rideridu {
namespace {

std::string RandomSuffix() {
  static std::mt19937_64 generator{std::random_device{}()};
  constexpr char kDigits[] = "0123456789abcdef";
  uint64_t v = generator();
  std::string out;
  for (int i = 0; i < 12; ++i, v >>= 4) out += kDigits[v & 0xF];
  return out;
}

}  // namespace

void ThrowFileError(int error_number) {
  switch (error_number) {
    case ENOENT:
      throw FileError("File not found");
    case ENOTDIR:
      throw FileError("Path not found");
    case EACCES:
    case EPERM:
    case EROFS:
      throw FileError("File access denied");
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      throw FileError("Disk write error");
    default:
      throw FileError(std::strerror(error_number));
  }
}

AtomicFile::AtomicFile(std::filesystem::path target, mode_t mode)
    : target_(std::move(target)) {
  const std::filesystem::path folder = target_.parent_path();
  int fd = -1;
  // open() applies the umask, which mkstemp's fixed 0600 would not.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp_ = folder /
            ("." + target_.filename().string() + "." + RandomSuffix() + ".tmp");
    fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) {
      const int error = errno;
      // A missing folder reads better as that than as a missing file.
      if (error == ENOENT) throw FileError("Path not found");
      ThrowFileError(error);
    }
  }
  if (fd < 0) ThrowFileError(EEXIST);
  file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) {
    const int error = errno;
    ::close(fd);
    ::unlink(temp_.c_str());
    ThrowFileError(error);
  }
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Write(std::string_view bytes) {
  if (file_ == nullptr) throw FileError("File not open for output");
  if (bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    ThrowFileError(errno);
  }
}

void AtomicFile::Commit() {
  if (file_ == nullptr) throw FileError("File not open for output");
  int error = 0;
  if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) error = errno;
  if (std::fclose(file_) != 0 && error == 0) error = errno;
  file_ = nullptr;
  if (error == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0)
    error = errno;
  if (error != 0) {
    ::unlink(temp_.c_str());
    done_ = true;
    ThrowFileError(error);
  }
  done_ = true;
}

void AtomicFile::Discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!done_) {
    ::unlink(temp_.c_str());
    done_ = true;
  }
}

}  // namespace rideridu
