// The texts of the file and conversion errors.
#include "base/file_error.h"

#include <cerrno>
#include <cstring>

namespace rideridu {

// The text goes between the quotes unchanged, so an empty one reads "'' is not a valid integer
// value".
void ThrowNotInteger(const std::string& text) {
  throw ConversionError("'" + text + "' is not a valid integer value");
}

void ThrowNotFloat(const std::string& text) {
  throw ConversionError("'" + text + "' is not a valid floating point value");
}

void ThrowFileError(int error_number) {
  switch (error_number) {
    // AtomicFile's ThrowFolderError catches this number and ENOTDIR first, to speak of the folder
    // instead.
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
      // The exception copies strerror's text, so a later strerror call cannot alter the message.
      throw FileError(std::strerror(error_number));
  }
}

}  // namespace rideridu
