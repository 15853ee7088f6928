// The twelve marker icons that the map pages can show, and the address of the
// pins folder they are loaded from.
#pragma once

#include <string>
#include <string_view>

namespace rideridu {

inline constexpr int kMarkerTypeCount = 12;

// "red-dot.png" for 0 ... "black-pin.png" for 11; a type outside 0 to 11 gives
// the icon of type 0.
std::string_view MarkerIconFile(int marker_type);

// The icon's PNG file as compiled into the program, for pages that carry their
// icons inside themselves; and whether it is a pin, whose tip at the bottom
// centre marks the place (a dot marks it with its centre).
std::string_view MarkerIconPng(int marker_type);
bool MarkerIconIsPin(int marker_type);

// The file:// URL of the folder "pins" inside `program_folder`, ending in "/",
// percent-encoded: "/opt/rideridu" gives file:///opt/rideridu/pins/ and
// "C:\Tools\Maps\" gives file:///C:/Tools/Maps/pins/ (backslashes are folder
// separators only in a path that starts with a drive letter).
std::string PinsUrlPrefix(std::string_view program_folder);

}  // namespace rideridu
