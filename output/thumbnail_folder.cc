// The thumbnail folder: opened by descriptor once it is known to be a real
// folder of the user's, so every later name is looked up inside it and never
// through a link planted in its place.
#include "output/thumbnail_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <optional>
#include <thread>

#include "base/file_error_at.h"
#include "base/open_file_limit.h"
#include "base/temp_file_cleanup.h"
#include "sweep/photo_files.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kListEnd = ".thumbnails";
// The pages' lists, in a folder of their own inside the thumbnails' folder so
// that finding them never lists the thumbnails again.
constexpr const char* kThumbnailListFolder = "pages";
// A temporary file unchanged this long was left by a writer that died.
constexpr std::time_t kStaleTempSeconds = 3600;

bool IsThumbnailName(std::string_view name) {
  if (name.size() != 20 || !name.ends_with(".jpg")) return false;
  return std::all_of(name.begin(), name.begin() + 16, [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
  });
}

bool IsListName(std::string_view name) {
  return name.size() > kListEnd.size() && name.ends_with(kListEnd) &&
         name.front() != '.';
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Writes `bytes` under `name` in the folder `dir_fd` through a temporary file
// renamed into place, which replaces a file or a link there but never follows
// one; `sync` for a file that must survive a crash. An errno value or 0.
int ReplaceFile(int dir_fd, const std::string& name, std::string_view bytes,
                bool sync) {
  int fd = -1;
  std::string temp;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TempFileName(name);
    fd = ::openat(dir_fd, temp.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno == EEXIST) continue;
    // Out of descriptors: other threads close theirs soon.
    if (!IsOutOfFiles(errno) || attempt == 99) return errno;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (fd < 0) return EEXIST;
  // The folder lock keeps another run's clean-up away, and a signal sets a
  // flag that lets this write finish; only a SIGKILL can leave the
  // temporary file, which the next run's listing removes once it is stale.
  int error = WriteAll(fd, bytes) ? 0 : errno;
  if (error == 0 && sync && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::renameat(dir_fd, temp.c_str(), dir_fd, name.c_str()) != 0)
    error = errno;
  if (error != 0) ::unlinkat(dir_fd, temp.c_str(), 0);
  return error;
}

// The whole of a small regular file of the user's in `dir_fd`, opened without
// following a link; nothing when it is anything else or over `max_bytes`.
std::optional<std::string> ReadOwnFile(int dir_fd, const std::string& name,
                                       int64_t max_bytes) {
  const int fd = ::openat(dir_fd, name.c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> out;
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      info.st_uid == ::geteuid() && info.st_size <= max_bytes) {
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    // A file that changed size while read is not used.
    if (got == bytes.size()) out = std::move(bytes);
  }
  ::close(fd);
  return out;
}

}  // namespace

std::string ThumbnailKey(std::string_view relative_path, uint64_t size,
                         int64_t modified_ns) {
  // FNV-1a, 64 bits.
  uint64_t hash = 0xcbf29ce484222325ull;
  auto add = [&hash](const void* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      hash ^= static_cast<const uint8_t*>(data)[i];
      hash *= 0x100000001b3ull;
    }
  };
  add(relative_path.data(), relative_path.size());
  const uint8_t separator = 0;
  add(&separator, 1);
  for (int shift = 0; shift < 64; shift += 8) {
    const uint8_t a = static_cast<uint8_t>(size >> shift);
    const uint8_t b = static_cast<uint8_t>(uint64_t(modified_ns) >> shift);
    add(&a, 1);
    add(&b, 1);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) key[i] = kHex[hash & 15];
  return key;
}

std::string ThumbnailListName(const std::string& page_name) {
  return page_name + std::string(kListEnd);
}

ThumbnailFolder::ThumbnailFolder(const fs::path& page_folder)
    : page_folder_(page_folder.empty() ? "." : page_folder),
      path_(page_folder_ / kThumbnailFolder) {
  if (::mkdir(path_.c_str(), 0777) != 0 && errno != EEXIST)
    ThrowFileErrorAt(errno, path_);
  // O_NOFOLLOW: a link in the folder's place is refused, not entered.
  fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    struct stat info;
    if (::lstat(path_.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
      throw FileErrorAt("Is a link, not a folder", path_);
    if (error == ENOTDIR) throw FileErrorAt("Not a folder", path_);
    ThrowFileErrorAt(error, path_);
  }
  struct stat info;
  if (::fstat(fd_, &info) != 0 || info.st_uid != ::geteuid()) {
    ::close(fd_);
    fd_ = -1;
    throw FileErrorAt("Not a folder of this user's", path_);
  }
  ::flock(fd_, LOCK_SH);

  // The one listing of the run.
  const int list_fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = list_fd >= 0 ? ::fdopendir(list_fd) : nullptr;
  if (dir == nullptr) {
    if (list_fd >= 0) ::close(list_fd);
    return;
  }
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (IsThumbnailName(name)) {
      listed_.emplace(name);
    } else if (IsTempFileName(name)) {
      struct stat temp;
      if (::fstatat(fd_, entry->d_name, &temp, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISREG(temp.st_mode) && temp.st_uid == ::geteuid() &&
          now - temp.st_mtime >= kStaleTempSeconds) {
        ::unlinkat(fd_, entry->d_name, 0);
      }
    }
  }
  ::closedir(dir);
}

ThumbnailFolder::~ThumbnailFolder() {
  if (fd_ >= 0) ::close(fd_);  // and with it the lock
}

bool ThumbnailFolder::Has(const std::string& key) const {
  const std::string name = key + ".jpg";
  if (!listed_.contains(name)) return false;
  struct stat info;
  return ::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
         info.st_size > 0 && info.st_size <= kMaxThumbnailFileBytes;
}

std::string ThumbnailFolder::Read(const std::string& key) const {
  std::optional<std::string> bytes =
      ReadOwnFile(fd_, key + ".jpg", kMaxThumbnailFileBytes);
  if (!bytes || bytes->size() < 3 ||
      static_cast<uint8_t>((*bytes)[0]) != 0xFF ||
      static_cast<uint8_t>((*bytes)[1]) != 0xD8 ||
      static_cast<uint8_t>((*bytes)[2]) != 0xFF) {
    return {};
  }
  return std::move(*bytes);
}

void ThumbnailFolder::Write(const std::string& key, std::string_view jpeg) {
  const std::string name = key + ".jpg";
  if (const int error = ReplaceFile(fd_, name, jpeg, false); error != 0)
    ThrowFileErrorAt(error, path_ / name);
}

int ThumbnailFolder::Adopt(const std::string& page_name,
                           const std::vector<std::string>& keys) {
  const fs::path lists_path = path_ / kThumbnailListFolder;
  if (::mkdirat(fd_, kThumbnailListFolder, 0777) != 0 && errno != EEXIST)
    ThrowFileErrorAt(errno, lists_path);
  const int lists_fd =
      ::openat(fd_, kThumbnailListFolder,
               O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (lists_fd < 0) ThrowFileErrorAt(errno, lists_path);
  DIR* dir = ::fdopendir(lists_fd);
  struct stat info;
  if (dir == nullptr || ::fstat(lists_fd, &info) != 0 ||
      info.st_uid != ::geteuid()) {
    dir != nullptr ? ::closedir(dir) : ::close(lists_fd);
    throw FileErrorAt("Not a folder of this user's", lists_path);
  }
  std::string list;
  for (const std::string& key : keys) {
    if (key.empty()) continue;
    list += key;
    list += '\n';
  }
  const std::string list_name = ThumbnailListName(page_name);
  // The lists decide what stays, so this one must outlive a crash.
  if (const int error = ReplaceFile(lists_fd, list_name, list, true);
      error != 0) {
    ::closedir(dir);
    ThrowFileErrorAt(error, lists_path / list_name);
  }

  // Every other run that is still making thumbnails here holds its shared
  // lock until its list is written, so what no list names now is no page's.
  ::flock(fd_, LOCK_EX);
  std::unordered_set<std::string> wanted;
  for (const std::string& key : keys) wanted.insert(key + ".jpg");
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsListName(name) || name == list_name) continue;
    const std::string page = name.substr(0, name.size() - kListEnd.size());
    struct stat page_info;
    if (::lstat((page_folder_ / page).c_str(), &page_info) != 0 &&
        errno == ENOENT) {
      // The page is gone, and with it its claim on its thumbnails.
      ::unlinkat(lists_fd, name.c_str(), 0);
      continue;
    }
    std::optional<std::string> text = ReadOwnFile(lists_fd, name, 64 << 20);
    if (!text) continue;
    size_t start = 0;
    for (size_t end = text->find('\n'); end != std::string::npos;
         start = end + 1, end = text->find('\n', start)) {
      wanted.insert(text->substr(start, end - start) + ".jpg");
    }
  }
  ::closedir(dir);
  int removed = 0;
  for (const std::string& name : listed_) {
    if (!wanted.contains(name) && ::unlinkat(fd_, name.c_str(), 0) == 0)
      ++removed;
  }
  ::flock(fd_, LOCK_SH);
  return removed;
}

}  // namespace rideridu
