// The GPS directory decoder: captions and value texts for the listing, and the
// latitude, longitude and altitude texts of the photograph's position.
#pragma once

#include <string>
#include <string_view>

#include "exif/reader_state.h"

namespace rideridu {

std::string DecodeGpsTag(ReaderState& state, const std::string& tag_hex,
                         const std::string& type_hex,
                         const std::string& count_hex,
                         const std::string& value_hex);

std::string FetchGpsValue(ReaderState& state, const std::string& type_hex,
                          const std::string& count_hex,
                          const std::string& value_hex);

// Three rationals (24 bytes, each half most significant byte first) as the
// degree form (mode 0) or the hour form (mode 1).
std::string FormatDms(std::string_view text, int mode);

// "0" + text when the text has exactly one character.
std::string TwoDigits(const std::string& text);

}  // namespace rideridu
