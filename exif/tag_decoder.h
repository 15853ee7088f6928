// The primary (IFD0) and Exif sub-directory tag decoder.
#pragma once

#include <string>

#include "exif/reader_state.h"

namespace rideridu {

// Decodes one entry given as its four hex texts (tag 4 digits, type 4, count 8,
// value 8). Sets state.tag_value_text (left unchanged for a zero type) and, for
// the creation date-time and the camera model, fields of state.position.
// Returns the caption followed by ":", or "" when the entry has none.
std::string DecodeTag(ReaderState& state, const std::string& tag_hex,
                      const std::string& type_hex, const std::string& count_hex,
                      const std::string& value_hex);

// The entry's value text by field type, read from the photograph when it does
// not fit the value field. The file position is unchanged.
std::string FetchExifValue(ReaderState& state, const std::string& type_hex,
                           const std::string& count_hex,
                           const std::string& value_hex);

}  // namespace rideridu
