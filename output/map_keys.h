// The map service keys: one key per provider in a one-line file in the program
// folder, read afresh before every page and saved from the key panels.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rideridu {

inline constexpr const char* kGoogleKeyFileName = "googleKey.txt";
inline constexpr const char* kBingKeyFileName = "bingKey.txt";

std::filesystem::path GoogleKeyFile(
    const std::filesystem::path& program_folder);
std::filesystem::path BingKeyFile(const std::filesystem::path& program_folder);

// The first line of the key file (up to the first CR or LF, or the whole file),
// or nothing when the file does not exist. Throws FileError when it exists but
// cannot be read.
std::optional<std::string> ReadKey(const std::filesystem::path& key_file);

// Stores the key exactly as typed, without a line end, replacing the file
// atomically with owner-only permissions. An empty key writes nothing and
// returns false. Throws FileError when the file cannot be written; the message
// never holds the key.
bool SaveKey(const std::filesystem::path& key_file, const std::string& key);

}  // namespace rideridu
