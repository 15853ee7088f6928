// The small files the program reads whole (the key files and the settings
// file): opened without blocking, regular files only, and never read past a
// bound, so a FIFO or a device in their place fails at once.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace rideridu {

struct SmallFile {
  std::string bytes;
  // Of the file that was read, not of a link that led to it.
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
};

// The whole file, or nothing when it does not exist. Throws FileError without
// the path (callers name the file): the platform's texts ("File access
// denied", "Is a folder, not a file"), "Not a regular file", or `too_large`
// when the file holds more than `max_bytes`.
std::optional<SmallFile> ReadSmallFile(const std::filesystem::path& path,
                                       size_t max_bytes,
                                       const std::string& too_large);

}  // namespace rideridu
