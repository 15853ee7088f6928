// The folder that holds the key files and pins/ for rideridu-cli.
#pragma once

#include <filesystem>
#include <string>

namespace rideridu::cli {

// `given` made absolute, or the executable's folder when it is empty (the
// build and the installation put pins/ there).
std::filesystem::path ProgramFolder(const std::string& given);

}  // namespace rideridu::cli
