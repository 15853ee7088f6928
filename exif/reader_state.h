// What a decoder sees of the read under way: the photograph's bytes, its byte
// order, its TIFF base and where its Exif data ends.
#pragma once

#include <cstdint>

#include "exif/byte_source.h"

namespace rideridu {

struct ReaderState {
  ByteSource* source = nullptr;
  bool intel_order = false;
  // One more than the file position of the TIFF header: a stored offset d lies
  // at file position d + tiff_base - 1.
  int64_t tiff_base = 0;
  // The Exif data: the segment as its length field gives it, cut at the end of
  // the file. Directories and values outside it are not read.
  int64_t data_begin = 0;
  int64_t data_end = 0;
  char decimal_separator = '.';  // for the primary and Exif number texts

  // Offsets are unsigned 32-bit numbers; in 64 bits an offset near 4 GB is
  // simply far past the data, never before the file.
  int64_t OffsetToPosition(uint32_t offset) const {
    return tiff_base + static_cast<int64_t>(offset) - 1;
  }
  bool Inside(int64_t position, int64_t length) const {
    return position >= data_begin && length >= 0 &&
           position <= data_end - length;
  }
};

}  // namespace rideridu
