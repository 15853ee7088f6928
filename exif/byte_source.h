// Checked byte access to one photograph, from a file or from memory. Reads are
// served from a window of the file's first kilobytes; a read elsewhere loads a
// new window there, so a read costs at most one pread and memory stays flat.
#pragma once

#include <fcntl.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace rideridu {

class ByteSource {
 public:
  // Opens a file for reading. Throws FileError ("File not found", "File access
  // denied", ...) when it cannot be opened or is not a regular file.
  // A relative `path` is taken from the open folder `folder_fd` when given:
  // a sweep that opens many files of one folder so looks up one name each,
  // not every folder of their paths.
  static ByteSource OpenFile(const std::string& path, int folder_fd = AT_FDCWD);
  // Opens a file as OpenFile does, with the same errors, and reads nothing
  // yet: the first read loads the first window, unless a FirstWindowBatch
  // has filled it before. A sweep on a cold cache opens several photographs
  // this way before reading the first, so their reads go to the disk
  // together.
  static ByteSource OpenFileUnread(const std::string& path,
                                   int folder_fd = AT_FDCWD);
  static ByteSource FromBytes(std::string bytes);

  // Asks the system to start reading the first kilobytes of a file opened
  // unread in the background; its first read then waits for them. Does
  // nothing once they are read.
  void AskForFirstBytes();

  // The first read takes the photograph's first 8 KiB, where a phone's Exif
  // directories usually lie and where most cameras' Exif segment ends (the
  // XMP packet of a photograph without a GPS position is looked for after
  // it); a read beyond it loads 16 KiB from there (a maker note can push the
  // GPS directory further), so a sweep costs one or two preads a photo and
  // touches no more memory than it reads. Against 4 KiB, 8 KiB saves 15% of
  // the preads of the real photographs (bench/README.md); 16 KiB saves
  // little more.
  static constexpr size_t kFirstWindowBytes = 8 * 1024;
  static constexpr size_t kWindowBytes = 16 * 1024;

  // For a batch that reads the first windows of several files at once: the
  // file whose first window is still to be read, or -1.
  int FileWantingFirstWindow() const {
    return first_window_pending_ ? fd_ : -1;
  }
  // Takes the first window that such a batch read: `bytes` bytes at the start
  // of `buffer`, which is kWindowBytes long.
  void TakeFirstWindow(std::unique_ptr<char[]> buffer, size_t bytes);

  ByteSource(ByteSource&& other) noexcept;
  ByteSource& operator=(ByteSource&& other) noexcept;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;
  ~ByteSource();

  int64_t size() const { return size_; }
  int64_t position() const { return position_; }

  // Moves the position. A negative position throws FileError; a position past
  // the end is allowed (the next field read then fails).
  void Seek(int64_t position);
  // Reads exactly n bytes at the position and moves past them; throws
  // FileError("Read beyond end of file") when the file ends first.
  void ReadExact(uint8_t* out, size_t n);
  // Copies n bytes starting at `position` without moving; bytes past the end of
  // the file come back as NUL. A negative position throws FileError.
  std::string ReadFilled(int64_t position, size_t n);
  // The same into `out`, for the few bytes of a marker or a header that a
  // walk looks at in every file: no text is built.
  void ReadFilledInto(int64_t position, uint8_t* out, size_t n);
  // Copies exactly n bytes starting at `position` without moving; throws
  // FileError("Read beyond end of file") when the file ends first. Inline for
  // bytes in the window: a directory walk reads every entry this way.
  void ReadAt(int64_t position, uint8_t* out, size_t n) {
    const int64_t offset = position - window_start_;
    if (offset >= 0 && n <= window_size_ &&
        static_cast<uint64_t>(offset) <= window_size_ - n) {
      std::memcpy(out, WindowData() + offset, n);
      return;
    }
    ReadAtOutsideWindow(position, out, n);
  }
  // As ReadFilled for a few bytes (a marker, a header) that lie away from
  // the reads around them: outside the window they are read on their own,
  // and the window stays where it is.
  std::string PeekFilled(int64_t position, size_t n);

 private:
  ByteSource() = default;
  static ByteSource OpenChecked(const std::string& path, int folder_fd);
  // Loads the first window if the source was opened ahead and not read yet.
  void LoadFirstWindowIfPending() {
    if (first_window_pending_) {
      first_window_pending_ = false;
      LoadFirstWindow();
    }
  }
  void LoadFirstWindow();
  // Copies up to n bytes at position into out; returns how many the file had.
  size_t CopyAt(int64_t position, uint8_t* out, size_t n);
  void LoadWindow(int64_t start, size_t bytes);
  void Close();

  void ReadAtOutsideWindow(int64_t position, uint8_t* out, size_t n);

  const char* WindowData() const {
    return buffer_ != nullptr ? buffer_.get() : bytes_.data();
  }

  int fd_ = -1;
  bool first_window_pending_ = false;
  int64_t size_ = 0;
  int64_t position_ = 0;
  // The bytes at [window_start_, window_start_ + window_size_): all of `bytes_`
  // for a source in memory, a part of the file in `buffer_` otherwise.
  int64_t window_start_ = 0;
  size_t window_size_ = 0;
  std::string bytes_;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace rideridu
