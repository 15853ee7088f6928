// The two kinds of error the core raises: a file error (open, seek, read,
// write, or a broken directory structure) and a conversion error (a text that
// does not read as the number asked for).
#pragma once

#include <stdexcept>
#include <string>

namespace rideridu {

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A directory of the photograph that runs past the end of its Exif data. A
// file error too: the photograph, not one of its values, is broken.
class StructureError : public FileError {
 public:
  using FileError::FileError;
};

class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The platform's error number as the program's file error text ("File access
// denied", "Path not found", "Disk write error", ...).
[[noreturn]] void ThrowFileError(int error_number);

// "'%s' is not a valid integer value" with the text in place of %s.
[[noreturn]] void ThrowNotInteger(const std::string& text);
// "'%s' is not a valid floating point value".
[[noreturn]] void ThrowNotFloat(const std::string& text);

}  // namespace rideridu
