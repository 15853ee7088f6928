// How a file name or path is shown to a person: on the terminal, in JSON, in
// messages and in the window. File names are bytes, so two different names
// must never look alike and no name may act on what shows it.
#pragma once

#include <string>
#include <string_view>

namespace rideridu {

enum class NameEscapes {
  // Only what makes names look alike: for names written into documents
  // (pages, GPX, KML, GeoJSON), whose own escaping handles the rest.
  kUndecodable,
  // Also control characters and bidirectional controls: for terminals,
  // messages, JSON listings and the window.
  kAll,
};

// Valid UTF-8 stays; each byte that is not part of a UTF-8 character becomes
// "\xE9" (upper-case hex) and a backslash "\\", so that "caf\xE9.jpg" and
// "café.jpg" stay apart. With kAll a C0 control or DEL becomes "\x0A", a C1
// control "\u0085", and a bidirectional control (U+061C, U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069) "\u202E": a name can neither break a
// line nor turn the text around it. Escape before splitting into lines.
std::string ShownName(std::string_view bytes,
                      NameEscapes escapes = NameEscapes::kAll);

// The length of the UTF-8 character at `at`, or 0 when the byte there starts
// none (a stray continuation byte, an overlong form, a surrogate, a cut).
size_t Utf8CharLength(std::string_view bytes, size_t at);

}  // namespace rideridu
