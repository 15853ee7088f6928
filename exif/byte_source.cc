// Checked byte access to a photograph file or to bytes in memory.
#include "exif/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "base/file_error.h"

namespace rideridu {
namespace {

// Asked for ahead: the first window and the window after it, where the rest of
// most Exif segments lies.
constexpr off_t kAheadBytes = 32 * 1024;

std::string OpenErrorText(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "File not found";
    case EACCES:
    case EPERM:
      return "File access denied";
    case ENXIO:  // a socket, or a device with nothing behind it
      return "Not a regular file";
    default:
      return std::strerror(error);
  }
}

}  // namespace

ByteSource ByteSource::OpenFile(const std::string& path, int folder_fd) {
  ByteSource source = OpenChecked(path, folder_fd);
  source.LoadFirstWindow();
  return source;
}

ByteSource ByteSource::OpenFileUnread(const std::string& path, int folder_fd) {
  ByteSource source = OpenChecked(path, folder_fd);
  source.first_window_pending_ = true;
  return source;
}

void ByteSource::AskForFirstBytes() {
  // Only a hint: when it fails, the first read simply waits longer.
  if (first_window_pending_)
    ::posix_fadvise(fd_, 0, kAheadBytes, POSIX_FADV_WILLNEED);
}

void ByteSource::TakeFirstWindow(std::unique_ptr<char[]> buffer, size_t bytes) {
  if (!first_window_pending_) return;
  first_window_pending_ = false;
  buffer_ = std::move(buffer);
  window_start_ = 0;
  // A short read leaves a smaller window; the bytes past it are read when
  // they are wanted.
  window_size_ = std::min(bytes, kFirstWindowBytes);
}

void ByteSource::LoadFirstWindow() { LoadWindow(0, kFirstWindowBytes); }

ByteSource ByteSource::OpenChecked(const std::string& path, int folder_fd) {
  if (path.empty()) throw FileError("File not found");
  ByteSource source;
  // Without blocking, so a FIFO named like a photo cannot hang the open. The
  // flag stays: it has no effect on a regular file's reads, and clearing it
  // would cost two more system calls for every photograph of a sweep.
  source.fd_ =
      ::openat(folder_fd, path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (source.fd_ < 0) throw FileError(OpenErrorText(errno));
  struct stat info;
  if (::fstat(source.fd_, &info) != 0) throw FileError(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) throw FileError("Is a folder, not a file");
  if (!S_ISREG(info.st_mode)) throw FileError("Not a regular file");
  source.size_ = info.st_size;
  return source;
}

ByteSource ByteSource::FromBytes(std::string bytes) {
  ByteSource source;
  source.size_ = static_cast<int64_t>(bytes.size());
  source.window_size_ = bytes.size();
  source.bytes_ = std::move(bytes);
  return source;
}

ByteSource::ByteSource(ByteSource&& other) noexcept {
  *this = std::move(other);
}

ByteSource& ByteSource::operator=(ByteSource&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    first_window_pending_ = other.first_window_pending_;
    position_ = other.position_;
    window_start_ = other.window_start_;
    window_size_ = other.window_size_;
    bytes_ = std::move(other.bytes_);
    buffer_ = std::move(other.buffer_);
  }
  return *this;
}

ByteSource::~ByteSource() { Close(); }

void ByteSource::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void ByteSource::Seek(int64_t position) {
  if (position < 0) throw FileError("Seek before start of file");
  position_ = position;
}

void ByteSource::ReadExact(uint8_t* out, size_t n) {
  if (CopyAt(position_, out, n) < n) throw FileError("Read beyond end of file");
  position_ += static_cast<int64_t>(n);
}

void ByteSource::ReadAtOutsideWindow(int64_t position, uint8_t* out, size_t n) {
  if (position < 0) throw FileError("Seek before start of file");
  if (CopyAt(position, out, n) < n) throw FileError("Read beyond end of file");
}

std::string ByteSource::ReadFilled(int64_t position, size_t n) {
  if (position < 0) throw FileError("Seek before start of file");
  std::string bytes(n, '\0');
  CopyAt(position, reinterpret_cast<uint8_t*>(bytes.data()), n);
  return bytes;
}

void ByteSource::ReadFilledInto(int64_t position, uint8_t* out, size_t n) {
  if (position < 0) throw FileError("Seek before start of file");
  const size_t got = CopyAt(position, out, n);
  if (got < n) std::memset(out + got, 0, n - got);
}

std::string ByteSource::PeekFilled(int64_t position, size_t n) {
  if (position < 0) throw FileError("Seek before start of file");
  std::string bytes(n, '\0');
  if (position >= size_) return bytes;
  LoadFirstWindowIfPending();
  const size_t available = static_cast<size_t>(
      std::min<int64_t>(size_ - position, static_cast<int64_t>(n)));
  const int64_t window_end = window_start_ + static_cast<int64_t>(window_size_);
  if (fd_ < 0 || (position >= window_start_ &&
                  position + static_cast<int64_t>(available) <= window_end)) {
    CopyAt(position, reinterpret_cast<uint8_t*>(bytes.data()), available);
    return bytes;
  }
  ssize_t got;
  do {
    got = ::pread(fd_, bytes.data(), available, position);
  } while (got < 0 && errno == EINTR);
  if (got < 0) throw FileError(std::strerror(errno));
  return bytes;
}

size_t ByteSource::CopyAt(int64_t position, uint8_t* out, size_t n) {
  if (position >= size_) return 0;
  LoadFirstWindowIfPending();
  size_t available = static_cast<size_t>(
      std::min<int64_t>(size_ - position, static_cast<int64_t>(n)));
  int64_t window_end = window_start_ + static_cast<int64_t>(window_size_);
  if (fd_ >= 0 && (position < window_start_ ||
                   position + static_cast<int64_t>(available) > window_end)) {
    if (available > kWindowBytes) {
      // Larger than a window: read it straight from the file.
      ssize_t got = ::pread(fd_, out, available, position);
      return got < 0 ? 0 : static_cast<size_t>(got);
    }
    LoadWindow(position, kWindowBytes);
  }
  size_t offset = static_cast<size_t>(position - window_start_);
  if (offset >= window_size_) return 0;
  size_t count = std::min(available, window_size_ - offset);
  std::memcpy(out, WindowData() + offset, count);
  return count;
}

void ByteSource::LoadWindow(int64_t start, size_t bytes) {
  if (buffer_ == nullptr) {
    // Left uninitialised: pread fills what is read.
    buffer_ = std::make_unique_for_overwrite<char[]>(kWindowBytes);
  }
  // Not past the end: a read there would only find it, at a system call's
  // cost for every file smaller than a window.
  bytes = static_cast<size_t>(
      std::clamp<int64_t>(size_ - start, 0, static_cast<int64_t>(bytes)));
  window_start_ = start;
  window_size_ = 0;
  while (window_size_ < bytes) {
    ssize_t got =
        ::pread(fd_, buffer_.get() + window_size_, bytes - window_size_,
                start + static_cast<int64_t>(window_size_));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError(std::strerror(errno));
    if (got == 0) break;
    window_size_ += static_cast<size_t>(got);
  }
}

}  // namespace rideridu
