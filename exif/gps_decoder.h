// The GPS directory decoder: captions and value texts for the listing, and the
// latitude, longitude and altitude of the photograph's position.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "exif/ifd_entry.h"
#include "exif/photo_position.h"
#include "exif/reader_state.h"
#include "exif/tag_decoder.h"

namespace rideridu {

// Sign of each axis as set by its GPS reference entry, reset at every read: a
// value without its reference entry is positive.
// The GPS date and time stamps are kept here until both are known.
struct PositionSigns {
  bool latitude_negative = false;
  bool longitude_negative = false;
  bool altitude_negative = false;
  std::optional<std::array<int, 3>> gps_date;  // year, month, day
  std::optional<std::array<int, 3>> gps_time;  // hour, minute, whole second
};

// The caption and value text of one GPS entry. An entry whose type, count or
// value does not fit its row's rule is listed with the row's caption and the
// value as fetched. Never throws ConversionError.
DecodedEntry DecodeGpsTag(const ReaderState& state, const IfdEntry& entry);

// What the entry gives the position: a reference entry sets its axis's sign,
// a latitude, longitude or altitude entry of rationals sets that number. The
// listing and the sweep both take the position from here.
void ApplyGpsToPosition(const ReaderState& state, const IfdEntry& entry,
                        PositionSigns& signs, PhotoPosition& position);

// The GPS date stamp (0x001D) and time stamp (0x0007) alone: the position's
// UTC time once both are valid. For entries past the end of the listed GPS
// entries, which give nothing else.
void ApplyGpsStampToPosition(const ReaderState& state, const IfdEntry& entry,
                             PositionSigns& signs, PhotoPosition& position);

// "0" + text when the text has exactly one character.
std::string TwoDigits(const std::string& text);

}  // namespace rideridu
