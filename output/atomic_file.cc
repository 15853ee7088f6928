// Writes an output file beside its target and renames it into place.
#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "exif/errors.h"
#include "temp_file_cleanup.h"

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

// Errors about the folder itself: the temporary file lies there, so a missing
// entry means the folder is missing (or has gone since the run began).
[[noreturn]] void ThrowFolderError(int error) {
  if (error == ENOENT) throw FileError("Folder not found");
  if (error == ENOTDIR) throw FileError("Not a folder");
  ThrowFileError(error);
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
    case EISDIR:
      throw FileError("Is a folder, not a file");
    default:
      throw FileError(std::strerror(error_number));
  }
}

AtomicFile::AtomicFile(std::filesystem::path target, FileMode mode)
    : target_(std::move(target)) {
  const std::filesystem::path folder = target_.parent_path();
  struct stat existing;
  // Only a regular file hands on its mode and owner: the rename replaces a
  // symbolic link itself, never the file it points to. A folder in the way is
  // only reported when a file is to replace it, so that a run that writes
  // nothing says why it writes nothing.
  const bool replacing =
      ::lstat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  if (replacing) {
    // Write permission is tested on the mode too, because root may write
    // anything: a file the user made read-only is not replaced.
    if ((existing.st_mode & 0222) == 0) throw FileError("File is read-only");
    if (::access(target_.c_str(), W_OK) != 0 && errno == EACCES)
      ThrowFileError(EACCES);
  }
  const mode_t create_mode = mode == FileMode::kOwnerOnly ? 0600 : 0666;
  int fd = -1;
  // open() applies the umask, which mkstemp's fixed 0600 would not.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    const std::string name =
        "." + target_.filename().string() + "." + RandomSuffix() + ".tmp";
    temp_ = folder / name;
    // Remembered before it exists, so that no signal finds it unknown.
    cleanup_slot_ = RememberTempFile(folder, name);
    fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                create_mode);
    if (fd < 0) {
      const int error = errno;
      ForgetTempFile(cleanup_slot_);
      cleanup_slot_ = -1;
      if (error != EEXIST) ThrowFolderError(error);
    }
  }
  if (fd < 0) ThrowFileError(EEXIST);
  if (mode == FileMode::kOwnerOnly) {
    ::fchmod(fd, 0600);
  } else if (replacing) {
    // Owner and group first (only root or a member of the group may), then the
    // mode, which a change of owner would clear of its set-id bits.
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
      [[maybe_unused]] const int ignored =
          ::fchown(fd, existing.st_uid, existing.st_gid);
    }
    ::fchmod(fd, existing.st_mode & 07777);
  }
  file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) {
    const int error = errno;
    ::close(fd);
    Discard();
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
  if (error == 0 && ::rename(temp_.c_str(), target_.c_str()) != 0) {
    error = errno;
    if (error == ENOENT) {
      Discard();
      ThrowFolderError(error);
    }
  }
  if (error != 0) {
    Discard();
    ThrowFileError(error);
  }
  ForgetTempFile(cleanup_slot_);
  cleanup_slot_ = -1;
  done_ = true;
}

void AtomicFile::Discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!done_) {
    if (!temp_.empty()) ::unlink(temp_.c_str());
    ForgetTempFile(cleanup_slot_);
    cleanup_slot_ = -1;
    done_ = true;
  }
}

}  // namespace rideridu
