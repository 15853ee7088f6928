// Where an output file goes: beside the photographs, or where the user says
// (a file name, or a folder that receives the usual file name).
#pragma once

#include <filesystem>
#include <string_view>

namespace rideridu {

// `output` empty: `usual_name` in `photo_folder`. `output` an existing folder
// (or a path ending in "/"): `usual_name` in it. Otherwise `output` itself, a
// file whose folder must exist.
std::filesystem::path OutputFilePath(const std::filesystem::path& photo_folder,
                                     const std::filesystem::path& output,
                                     std::string_view usual_name);

}  // namespace rideridu
