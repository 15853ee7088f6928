// A file error that names the file it concerns, for errors deep inside a run
// whose caller would otherwise name the wrong file (a thumbnail's, not the
// page's).
#pragma once

#include <filesystem>
#include <string>

#include "base/file_error.h"

namespace rideridu {

class FileErrorAt : public FileError {
 public:
  FileErrorAt(const std::string& what, std::filesystem::path path)
      : FileError(what), path_(std::move(path)) {}
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The text ThrowFileError gives for `error_number`, naming `path`.
[[noreturn]] void ThrowFileErrorAt(int error_number,
                                   const std::filesystem::path& path);

}  // namespace rideridu
