// Which files the reader reads: the extensions a folder listing picks up and
// the XMP sidecar beside a photograph. (The container a file's first bytes
// name is the container registry's.)
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exif/byte_source.h"

namespace rideridu {

// Photographs and videos by their names, any case: .jpg .jpeg .heic .heif .hif
// .avif .tif .tiff .dng .cr2 .cr3 .nef .nrw .arw .sr2 .pef .orf .rw2 .raf .srw
// .webp .png .jxl .mov .mp4 .m4v .3gp. Not .xmp: a sidecar goes with its photo.
bool HasReadableExtension(std::string_view file_name);

// Whether `sidecar_name` is NAME.xmp or NAME.EXT.xmp for the photograph
// NAME.EXT, any case. Both are file names, not paths.
bool IsSidecarFor(std::string_view sidecar_name, std::string_view photo_name);

// The sidecar of `photo` in its folder (a regular file), or none. NAME.EXT.xmp
// comes before NAME.xmp, and a name spelled as the photo's (with ".xmp") before
// other cases.
// Scans the folder: a caller that already holds the folder's names uses
// FindSidecarIn instead.
std::optional<std::filesystem::path> FindSidecar(
    const std::filesystem::path& photo);
// The same among `names` (the file names of the photograph's folder).
std::optional<std::string> FindSidecarIn(std::string_view photo_name,
                                         const std::vector<std::string>& names);
// The names of the regular files of `folder` ending in .xmp (any case), for
// FindSidecarIn; none when the folder cannot be read.
std::vector<std::string> ListSidecarNames(const std::filesystem::path& folder);

}  // namespace rideridu
