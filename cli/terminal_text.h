// Texts from photographs and file names made safe for a terminal.
#pragma once

#include <string>
#include <string_view>

namespace rideridu::cli {

// The UTF-8 text with its control characters (C0 but tab, DEL, and C1 written
// as two bytes) shown as "\x1B", so that a camera model or a file name cannot
// move the cursor, set the title or clear the screen.
std::string TerminalText(std::string_view utf8);

}  // namespace rideridu::cli
