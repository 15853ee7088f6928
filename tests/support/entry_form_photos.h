// Builder photographs with the entry forms that real phones and cameras write
// and that a reader must not trip on: long sub-second texts, short ASCII held
// inline, vendor BYTE arrays, signed rationals with negative denominators,
// ASCII versions, odd date-times, type-0 entries, pointers outside the data.
#pragma once

#include <string>
#include <vector>

#include "tests/support/exif_builder.h"

namespace rideridu::testing {

struct NamedPhoto {
  std::string name;  // says the case and the byte order ("... (Motorola)")
  Photo photo;
};

// Each case in both byte orders. Every photo carries a GPS position
// (-33.856783, 151.215297, 12.5 m) unless its name says otherwise.
std::vector<NamedPhoto> EntryFormPhotos();

}  // namespace rideridu::testing
