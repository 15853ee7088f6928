// Reads big-endian fields one after another inside a box's bounds: a read
// past the bounds sets `failed` and gives 0, so a parser checks once at the
// end instead of after every field.
#pragma once

#include <cstdint>
#include <string>

#include "exif/byte_source.h"
#include "exif/iso_boxes.h"

namespace rideridu {

class BoxCursor {
 public:
  BoxCursor(ByteSource& source, int64_t position, int64_t end)
      : source_(source), position_(position), end_(end) {}

  uint64_t Read(size_t n) {
    if (n == 0) return 0;
    if (failed_ || n > 8 || end_ - position_ < static_cast<int64_t>(n)) {
      failed_ = true;
      return 0;
    }
    uint64_t value = ReadBigEndian(source_, position_, n);
    position_ += static_cast<int64_t>(n);
    return value;
  }
  // A NUL-terminated text of at most `limit` bytes; the NUL is passed over.
  std::string ReadText(size_t limit) {
    std::string text;
    while (!failed_) {
      if (position_ >= end_ || text.size() > limit) {
        failed_ = true;
        break;
      }
      char c = static_cast<char>(Read(1));
      if (c == '\0') break;
      text.push_back(c);
    }
    return text;
  }
  void Skip(int64_t n) {
    if (n < 0 || end_ - position_ < n) {
      failed_ = true;
      return;
    }
    position_ += n;
  }
  int64_t position() const { return position_; }
  int64_t end() const { return end_; }
  bool failed() const { return failed_; }

 private:
  ByteSource& source_;
  int64_t position_;
  int64_t end_;
  bool failed_ = false;
};

}  // namespace rideridu
