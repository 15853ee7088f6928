// Reading and saving the map service keys.
#include "map_keys.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "atomic_file.h"

namespace rideridu {

std::filesystem::path GoogleKeyFile(
    const std::filesystem::path& program_folder) {
  return program_folder / kGoogleKeyFileName;
}

std::filesystem::path BingKeyFile(const std::filesystem::path& program_folder) {
  return program_folder / kBingKeyFileName;
}

std::optional<std::string> ReadKey(const std::filesystem::path& key_file) {
  std::error_code ec;
  if (!std::filesystem::exists(key_file, ec)) {
    if (ec && ec != std::errc::no_such_file_or_directory)
      ThrowFileError(ec.value());
    return std::nullopt;
  }
  std::FILE* file = std::fopen(key_file.c_str(), "rb");
  if (file == nullptr) ThrowFileError(errno);
  std::string key;
  int c;
  while ((c = std::fgetc(file)) != EOF && c != '\r' && c != '\n') {
    key += static_cast<char>(c);
  }
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) ThrowFileError(error);
  return key;
}

bool SaveKey(const std::filesystem::path& key_file, const std::string& key) {
  if (key.empty()) return false;
  AtomicFile file(key_file, 0600);
  file.Write(key);
  file.Commit();
  return true;
}

}  // namespace rideridu
