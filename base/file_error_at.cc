// File errors that carry the file they concern.
#include "base/file_error_at.h"

namespace rideridu {

void ThrowFileErrorAt(int error_number, const std::filesystem::path& path) {
  try {
    ThrowFileError(error_number);
  } catch (const FileError& error) {
    throw FileErrorAt(error.what(), path);
  }
}

}  // namespace rideridu
