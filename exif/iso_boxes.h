// The ISO base media file format's boxes (HEIF, AVIF, CR3, JPEG XL's
// container, MOV, MP4): a reader that checks every box against its parent and
// the file before it is used.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "exif/byte_source.h"

namespace rideridu {

// Boxes nest no deeper than this, and a parent's children are not counted
// past the second number: a hostile file cannot make a walk long.
inline constexpr int kDeepestBox = 12;
inline constexpr int kMostChildBoxes = 4096;

struct Box {
  std::array<char, 4> type{};
  int64_t start = 0;    // file position of the size field
  int64_t payload = 0;  // first byte after the header (and a uuid's 16 bytes)
  int64_t end = 0;      // one past the last byte
  std::array<uint8_t, 16> uuid{};  // for a "uuid" box

  bool Is(std::string_view four) const {
    return four.size() == 4 && std::string_view(type.data(), 4) == four;
  }
  int64_t payload_size() const { return end - payload; }
};

// The boxes that fill [begin, end) one after another:
//   size (4 bytes, big-endian; 1: an 8-byte size follows the type; 0: to the
//   end of the parent), type (4 bytes), for "uuid" 16 bytes of uuid, payload.
// A box that runs past its parent, is smaller than its header or would be
// the kMostChildBoxes + 1st ends the walk, and `damaged()` says so.
class BoxReader {
 public:
  BoxReader(ByteSource& source, int64_t begin, int64_t end, int depth);

  std::optional<Box> Next();
  bool damaged() const { return damaged_; }
  // The children of `box` starting `skip` bytes into its payload (a full box's
  // 4 bytes of version and flags, say); empty and damaged past kDeepestBox.
  BoxReader Children(const Box& box, int64_t skip = 0) const;

 private:
  ByteSource* source_;
  int64_t position_;
  int64_t end_;
  int depth_;
  int count_ = 0;
  bool damaged_ = false;
};

// The whole file's top-level boxes.
BoxReader TopLevelBoxes(ByteSource& source);

// Big-endian numbers of n (at most 8) bytes at `position`; throws FileError
// past the end of the file.
uint64_t ReadBigEndian(ByteSource& source, int64_t position, size_t n);

}  // namespace rideridu
