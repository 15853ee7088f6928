// An output file written to a temporary file beside it and renamed over the
// target only when complete, so a failure never leaves a half-written file.
// Where the file system allows, the temporary file has no name until it is
// complete, so not even a SIGKILL leaves it behind.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "base/file_error.h"

namespace rideridu {

// The permissions the finished file gets.
enum class FileMode {
  // A replaced file keeps its mode; a new one gets 0666 less the umask.
  kKeepTarget,
  // Readable and writable by the owner only, whatever stood there before.
  kOwnerOnly,
};

class AtomicFile {
 public:
  // Creates the temporary file in the target's folder (unnamed, O_TMPFILE,
  // where the file system has it; ".NAME.<hex>.tmp" otherwise), after removing
  // the program's temporary files there that are over an hour old. Throws
  // FileError when it cannot, and "File is read-only" when the target exists
  // without write permission (it is never replaced behind the user's back).
  explicit AtomicFile(std::filesystem::path target,
                      FileMode mode = FileMode::kKeepTarget);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Removes the temporary file unless Commit succeeded.
  ~AtomicFile();

  // Throws FileError on a write error (disk full, ...).
  void Write(std::string_view bytes);
  // Flushes and syncs; links an unnamed file under the target's name when
  // there is none yet, and otherwise gives it a temporary name and renames it
  // over the target. Throws FileError.
  void Commit();
  // Drops the temporary file; the target is untouched.
  void Discard();

 private:
  // Links the unnamed file under a new temporary name; an errno value or 0.
  int LinkUnnamedFile();

  std::filesystem::path target_;
  std::filesystem::path folder_;
  std::filesystem::path temp_;  // empty while the file has no name
  std::FILE* file_ = nullptr;
  int cleanup_slot_ = -1;  // where the signal handler finds the temp file
  bool unnamed_ = false;
  bool done_ = false;
};

// Whether AtomicFile may use unnamed temporary files (the default); tests
// turn them off to try the named ones on any file system.
void AllowUnnamedTempFiles(bool allow);

}  // namespace rideridu
