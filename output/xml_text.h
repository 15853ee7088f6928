// Texts as XML character data in UTF-8, for the files that other programs
// read (GPX, KML).
#pragma once

#include <string>
#include <string_view>

namespace rideridu {

// Markup characters and line ends as references, the characters XML 1.0
// cannot hold as U+FFFD; the bytes are read as UTF-8 when valid, as
// Windows-1252 otherwise.
std::string XmlText(std::string_view bytes);

}  // namespace rideridu
