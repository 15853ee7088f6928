// Reads built photo bytes the way a sweep does, for tests that look at the
// outcome.
#pragma once

#include <cstddef>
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

// The same with the position-only read of a sweep (the listing stays empty).
ReadOutcome ReadPositionOfBytes(const std::string& bytes);

// A position's numbers as the pages write them: "" for a coordinate and the
// pages' "---" placeholder for an altitude that the photograph did not give.
std::string LatitudeOf(const PhotoPosition& position);
std::string LongitudeOf(const PhotoPosition& position);
std::string AltitudeOf(const PhotoPosition& position);

// Files a FirstWindowBatch is made for that the system refuses (io_uring
// takes at most 32,768 entries, two a file): its Load then asks for each
// file's first bytes on its own, as where io_uring is missing or forbidden.
inline constexpr size_t kMoreThanABatchTakes = size_t{1} << 16;

}  // namespace rideridu::testing
