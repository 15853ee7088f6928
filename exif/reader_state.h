// What a decoder sees of the read under way: the photograph's bytes, its byte
// order and TIFF base, the value text it leaves, the position signs and the
// position record it fills.
#pragma once

#include <cstdint>
#include <string>

#include "exif/byte_source.h"
#include "exif/photo_position.h"

namespace rideridu {

// Sign of each axis as set by its GPS reference entry, reset at every read: a
// value without its reference entry is positive.
struct PositionSigns {
  bool latitude_negative = false;
  bool longitude_negative = false;
  bool altitude_negative = false;
};

struct ReaderState {
  ByteSource* source = nullptr;
  bool intel_order = false;
  // One more than the file position of the TIFF header: a stored offset d lies
  // at file position d + tiff_base - 1.
  int64_t tiff_base = 0;
  std::string tag_value_text;
  PositionSigns signs;
  PhotoPosition* position = nullptr;
  char decimal_separator = '.';  // for the primary and Exif number texts

  int64_t OffsetToPosition(int32_t offset) const {
    return tiff_base + static_cast<int64_t>(offset) - 1;
  }
};

}  // namespace rideridu
