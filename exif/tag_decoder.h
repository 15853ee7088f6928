// The primary (IFD0) and Exif sub-directory tag decoder.
#pragma once

#include <string>

#include "exif/ifd_entry.h"
#include "exif/photo_position.h"
#include "exif/reader_state.h"

namespace rideridu {

// A listing line's two parts.
struct DecodedEntry {
  std::string caption;  // followed by ":", or "" for an entry without one
  std::string text;
};

// The caption and value text of one entry by the tag table. An entry whose
// type, count or value does not fit its row's rule is listed with the row's
// caption and the value as fetched. Never throws ConversionError.
DecodedEntry DecodeTag(const ReaderState& state, const IfdEntry& entry);

// The value as fetched, by field type: the text that a row without a rule
// lists and the one the rules start from.
std::string FetchExifValue(const ReaderState& state, const IfdEntry& entry);

// What the entry gives the position record: the camera model (0x0110), the
// creation date-time and its time (0x9003), the time offset (0x9011) and the
// second's fraction (0x9291). The listing and the sweep both take these from
// here.
void ApplyTagToPosition(const ReaderState& state, const IfdEntry& entry,
                        PhotoPosition& position);

}  // namespace rideridu
