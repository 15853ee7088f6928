// Reads built photo bytes the way a sweep does, for tests that look at the
// outcome.
#pragma once

#include <string>
#include <vector>

#include "exif/photo_listing.h"
#include "exif/photo_position.h"

namespace rideridu::testing {

struct ReadOutcome {
  PhotoListing listing;
  PhotoPosition position;
  std::string error;  // empty when the read raised nothing

  // The listing lines' texts, in order.
  std::vector<std::string> Lines() const;
  // The lines of one kind.
  std::vector<std::string> Lines(int kind) const;
};

// Resets the position as a sweep does, then reads; FileError and
// ConversionError become `error`, anything else propagates.
ReadOutcome ReadBytes(const std::string& bytes, char decimal_separator = '.');

}  // namespace rideridu::testing
