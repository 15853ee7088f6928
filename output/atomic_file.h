// An output file written to a temporary file beside it and renamed over the
// target only when complete, so a failure never leaves a half-written file.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace rideridu {

class AtomicFile {
 public:
  // Creates the temporary file in the target's folder with `mode` (before the
  // umask). Throws FileError when it cannot.
  explicit AtomicFile(std::filesystem::path target, mode_t mode = 0666);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Removes the temporary file unless Commit succeeded.
  ~AtomicFile();

  // Throws FileError on a write error (disk full, ...).
  void Write(std::string_view bytes);
  // Flushes, syncs and renames over the target. Throws FileError.
  void Commit();
  // Drops the temporary file; the target is untouched.
  void Discard();

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::FILE* file_ = nullptr;
  bool done_ = false;
};

// The platform's error number as the program's file error text ("File access
// denied", "Path not found", "Disk write error", ...).
[[noreturn]] void ThrowFileError(int error_number);

}  // namespace rideridu
