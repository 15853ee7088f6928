// The photographs of a folder as the window's file list shows them, and the
// marker name made from a photograph's file name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rideridu {

// The folder of the Open map's thumbnails beside its page: the program's own
// output, which a walk of the library never enters.
inline constexpr const char* kThumbnailFolder = "OpenMap_files";

// The bare names of the regular files of `folder` ending in ".jpg" or ".jpeg"
// (any case), sorted by name case-insensitively (ties by their bytes). Throws
// FileError when the folder cannot be listed ("Folder not found", "Not a
// folder", "File access denied").
std::vector<std::string> ListPhotoFiles(const std::filesystem::path& folder);

// The file name without its extension when it is one the reader reads (any
// case: ".jpg", ".heic", ...); for other
// names the name less its last four characters, and empty when it has four or
// fewer.
std::string MarkerName(std::string_view file_name);

// The name has the extension of a photograph the reader reads (any case).
bool IsPhotoFileName(std::string_view name);
// The file list's order: case-insensitive in ASCII, ties by the bytes.
bool PhotoNameLess(std::string_view a, std::string_view b);

}  // namespace rideridu
