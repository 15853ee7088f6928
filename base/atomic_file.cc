// Writes an output file beside its target and renames it into place.
#include "base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "base/file_error.h"
#include "base/temp_file_cleanup.h"

namespace rideridu {
namespace {

std::atomic<bool> g_unnamed_temp_files{true};

// Errors about the folder itself: the temporary file lies there, so a missing
// entry means the folder is missing (or has gone since the run began).
[[noreturn]] void ThrowFolderError(int error) {
  if (error == ENOENT) throw FileError("Folder not found");
  if (error == ENOTDIR) throw FileError("Not a folder");
  ThrowFileError(error);
}

std::string ProcFdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A file without a name in `folder`, which a process killed while writing
// leaves nothing of; -1 when the file system or the kernel has none, or when
// /proc is missing and the file could never be linked into place.
int OpenUnnamedFile(const std::filesystem::path& folder, mode_t mode) {
  if (!g_unnamed_temp_files.load()) return -1;
#ifdef O_TMPFILE
  const int fd = ::open(folder.empty() ? "." : folder.c_str(),
                        O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  struct stat link;
  if (::lstat(ProcFdPath(fd).c_str(), &link) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
#else
  (void)folder;
  (void)mode;
  return -1;
#endif
}

}  // namespace

void AllowUnnamedTempFiles(bool allow) { g_unnamed_temp_files.store(allow); }

AtomicFile::AtomicFile(std::filesystem::path target, FileMode mode)
    : target_(std::move(target)), folder_(target_.parent_path()) {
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
  // What a writer killed here earlier left behind goes first.
  RemoveStaleTempFiles(folder_);
  const mode_t create_mode = mode == FileMode::kOwnerOnly ? 0600 : 0666;
  // open() applies the umask, which mkstemp's fixed 0600 would not.
  int fd = OpenUnnamedFile(folder_, create_mode);
  unnamed_ = fd >= 0;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    const std::string name = TempFileName(target_.filename().string());
    temp_ = folder_ / name;
    // Remembered before it exists, so that no signal finds it unknown.
    cleanup_slot_ = RememberTempFile(folder_, name);
    fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                create_mode);
    if (fd < 0) {
      const int error = errno;
      ForgetTempFile(cleanup_slot_);
      cleanup_slot_ = -1;
      temp_.clear();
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

int AtomicFile::LinkUnnamedFile() {
  // A link cannot replace the target, so the complete file gets a name of
  // its own first and is then renamed over the target like a named one.
  const std::string proc_path = ProcFdPath(::fileno(file_));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TempFileName(target_.filename().string());
    temp_ = folder_ / name;
    cleanup_slot_ = RememberTempFile(folder_, name);
    if (::linkat(AT_FDCWD, proc_path.c_str(), AT_FDCWD, temp_.c_str(),
                 AT_SYMLINK_FOLLOW) == 0) {
      return 0;
    }
    const int error = errno;
    ForgetTempFile(cleanup_slot_);
    cleanup_slot_ = -1;
    temp_.clear();
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

void AtomicFile::Commit() {
  if (file_ == nullptr) throw FileError("File not open for output");
  int error = 0;
  if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) error = errno;
  // A new file is linked straight under its name: there is no moment at
  // which a temporary name exists. A link never replaces, so a file that is
  // there (or has appeared) goes the way of a temporary name and a rename.
  bool linked_in_place = false;
  if (error == 0 && unnamed_) {
    linked_in_place =
        ::linkat(AT_FDCWD, ProcFdPath(::fileno(file_)).c_str(), AT_FDCWD,
                 target_.c_str(), AT_SYMLINK_FOLLOW) == 0;
    if (!linked_in_place) error = LinkUnnamedFile();
  }
  if (std::fclose(file_) != 0 && error == 0) error = errno;
  file_ = nullptr;
  if (error == 0 && !linked_in_place &&
      ::rename(temp_.c_str(), target_.c_str()) != 0) {
    error = errno;
  }
  if (error == ENOENT) {
    Discard();
    ThrowFolderError(error);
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
