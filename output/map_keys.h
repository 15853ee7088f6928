// The map service keys: one key per provider in a one-line file in the program
// folder, read afresh before every page and saved from the key panels.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace rideridu {

inline constexpr const char* kGoogleKeyFileName = "googleKey.txt";
inline constexpr const char* kBingKeyFileName = "bingKey.txt";
// Map keys are some forty characters; anything near this is not a key.
inline constexpr size_t kMaxKeyBytes = 4096;

// A key that cannot be saved. The message never holds the key.
class KeyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::filesystem::path GoogleKeyFile(
    const std::filesystem::path& program_folder);
std::filesystem::path BingKeyFile(const std::filesystem::path& program_folder);

// The key in the file without a UTF-8 byte order mark and the white space
// around it; nothing when the file does not exist or holds no key. Throws
// FileError when the file cannot be read, is not a regular file ("Not a
// regular file"), is larger than kMaxKeyBytes ("Key file is too large"),
// belongs to another user or may be written by others ("Key file is owned by
// another user (uid N)", "Key file is writable by others (mode 0NNN)"), or
// holds more than one line or a character that is not printable ASCII.
std::optional<std::string> ReadKey(const std::filesystem::path& key_file);

// Stores the key exactly as typed, without a line end, replacing the file
// atomically with owner-only permissions. An empty or blank key writes nothing
// and returns false. Throws KeyError, writing nothing, when the key is not one
// line of printable ASCII or is longer than kMaxKeyBytes, and FileError when
// the file cannot be written; no message holds the key.
bool SaveKey(const std::filesystem::path& key_file, const std::string& key);

}  // namespace rideridu
