// Reading and saving the map service keys.
#include "map_keys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "atomic_file.h"
#include "exif/errors.h"

namespace rideridu {
namespace {

bool IsPrintableAscii(std::string_view text) {
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' ||
         c == '\f';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

// At most kMaxKeyBytes of a regular file, opened without blocking so that a
// FIFO or a device named like a key file fails at once instead of hanging or
// filling memory.
std::optional<std::string> ReadBoundedFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    if (errno == ENXIO) throw FileError("Not a regular file");
    ThrowFileError(errno);
  }
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat info;
  if (::fstat(fd, &info) != 0) ThrowFileError(errno);
  if (S_ISDIR(info.st_mode)) ThrowFileError(EISDIR);
  if (!S_ISREG(info.st_mode)) throw FileError("Not a regular file");
  std::string bytes(kMaxKeyBytes + 1, '\0');
  size_t size = 0;
  while (size < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + size, bytes.size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowFileError(errno);
    if (got == 0) break;
    size += static_cast<size_t>(got);
  }
  if (size > kMaxKeyBytes) throw FileError("Key file is too large");
  bytes.resize(size);
  return bytes;
}

}  // namespace

std::filesystem::path GoogleKeyFile(
    const std::filesystem::path& program_folder) {
  return program_folder / kGoogleKeyFileName;
}

std::filesystem::path BingKeyFile(const std::filesystem::path& program_folder) {
  return program_folder / kBingKeyFileName;
}

std::optional<std::string> ReadKey(const std::filesystem::path& key_file) {
  const std::optional<std::string> content = ReadBoundedFile(key_file);
  if (!content) return std::nullopt;
  std::string_view key = *content;
  if (key.starts_with("\xEF\xBB\xBF")) key.remove_prefix(3);
  key = Trimmed(key);
  if (key.empty()) return std::nullopt;
  if (!IsPrintableAscii(key)) {
    throw FileError(
        "Key file holds more than one line or a character that is not "
        "printable ASCII");
  }
  return std::string(key);
}

bool SaveKey(const std::filesystem::path& key_file, const std::string& key) {
  if (Trimmed(key).empty() && IsPrintableAscii(key)) return false;
  if (key.size() > kMaxKeyBytes) {
    throw KeyError("The key is longer than " + std::to_string(kMaxKeyBytes) +
                   " characters; nothing was saved");
  }
  if (!IsPrintableAscii(key)) {
    throw KeyError(
        "A key is one line of printable ASCII characters; this one holds a "
        "line break or another character, and nothing was saved");
  }
  AtomicFile file(key_file, FileMode::kOwnerOnly);
  file.Write(key);
  file.Commit();
  return true;
}

}  // namespace rideridu
