// The folders of rideridu-cli: the program's (pins/) and the key files'.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rideridu::cli {

// `given` made absolute, or the executable's folder when it is empty (the
// build and the installation put pins/ there).
std::filesystem::path ProgramFolder(const std::string& given);

// The folder of the key files: `given`, or the user's configuration folder
// (made when missing, with an earlier install's keys copied in once; a file
// skipped there is noted on stderr). Nothing when that cannot be made or is
// not the user's own; the error has been reported.
std::optional<std::filesystem::path> KeyFolder(const std::string& given);

}  // namespace rideridu::cli
