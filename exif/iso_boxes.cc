// Checked walking of ISO base media boxes.
#include "exif/iso_boxes.h"

#include <algorithm>

namespace rideridu {

// Walks length-prefixed boxes one level at a time, handing out a box only after its size has been
// checked against its parent's range. A reader holds just a cursor, an end, a depth and a count
// over a shared source, which must outlive it. Next moves the cursor to the end of the box it
// returns, and Children opens a separate reader one level deeper. Damage ends a walk for good, so
// callers that care must ask damaged() once Next returns nothing.
uint64_t ReadBigEndian(ByteSource& source, int64_t position, size_t n) {
  uint8_t bytes[8] = {};
  source.ReadAt(position, bytes, n);
  uint64_t value = 0;
  for (size_t i = 0; i < n; ++i) value = (value << 8) | bytes[i];
  return value;
}

BoxReader::BoxReader(ByteSource& source, int64_t begin, int64_t end, int depth)
    : source_(&source),
      position_(begin),
      end_(std::min(end, source.size())),
      depth_(depth) {
  // An empty range (begin equal to end) is valid and simply yields no boxes.
  if (depth_ > kDeepestBox || begin < 0 || begin > end_) {
    damaged_ = true;
    position_ = end_;
  }
}

std::optional<Box> BoxReader::Next() {
  if (damaged_ || end_ - position_ < 8) {
    // A few stray bytes at the end are no box, but they are damage.
    if (!damaged_ && position_ < end_) damaged_ = true;
    return std::nullopt;
  }
  if (++count_ > kMostChildBoxes) {
    damaged_ = true;
    return std::nullopt;
  }
  Box box;
  box.start = position_;
  uint64_t size = ReadBigEndian(*source_, position_, 4);
  std::string type = source_->ReadFilled(position_ + 4, 4);
  std::copy(type.begin(), type.end(), box.type.begin());
  int64_t header = 8;
  if (size == 1) {
    if (end_ - position_ < 16) {
      damaged_ = true;
      return std::nullopt;
    }
    size = ReadBigEndian(*source_, position_ + 8, 8);
    header = 16;
  } else if (size == 0) {
    // Here the box takes all that is left of the parent, so it is the last one.
    size = static_cast<uint64_t>(end_ - position_);
  }
  if (box.Is("uuid")) header += 16;
  // Compared in unsigned 64 bits: a size near 2^64 never wraps to a small end.
  if (size < static_cast<uint64_t>(header) ||
      size > static_cast<uint64_t>(end_ - position_)) {
    damaged_ = true;
    return std::nullopt;
  }
  if (box.Is("uuid")) {
    // Read only after the size check, which counted these 16 bytes in the header.
    source_->ReadAt(position_ + header - 16, box.uuid.data(), 16);
  }
  box.payload = position_ + header;
  box.end = position_ + static_cast<int64_t>(size);
  position_ = box.end;
  return box;
}

BoxReader BoxReader::Children(const Box& box, int64_t skip) const {
  // A skip beyond the payload makes begin exceed end, which the constructor marks as damage.
  return BoxReader(*source_, box.payload + std::max<int64_t>(skip, 0),
                   std::max(box.end, box.payload), depth_ + 1);
}

BoxReader TopLevelBoxes(ByteSource& source) {
  return BoxReader(source, 0, source.size(), 0);
}

}  // namespace rideridu
