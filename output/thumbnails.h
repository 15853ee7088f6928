// Small JPEG pictures of the photographs for the Open map, kept in a folder
// beside the page and made again only when a photograph changes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sweep/photo_files.h"

namespace rideridu {

// The long side of a thumbnail made from the picture itself, in pixels.
inline constexpr int kThumbnailLongSide = 256;

// Where a photograph's own small JPEG lies in its file.
struct ThumbnailBytes {
  uint64_t offset = 0;
  uint64_t length = 0;
};

struct ThumbnailJob {
  std::filesystem::path photo;  // the photograph's file
  std::string relative_path;    // its path from the page's folder ('/')
  std::optional<ThumbnailBytes> embedded;  // its own thumbnail, if any
};

struct ThumbnailRun {
  // Per job, in job order: the thumbnail's name in kThumbnailFolder without
  // ".jpg" (16 lower-case hexadecimal digits).
  std::vector<std::string> keys;
  int made = 0;     // written in this run
  int kept = 0;     // already there from an earlier run
  int removed = 0;  // thumbnails of photographs no longer on the page
};

// The name of a photograph's thumbnail: a hash of its relative path, size and
// modification time, so that a changed photograph gets a new one.
std::string ThumbnailKey(std::string_view relative_path, uint64_t size,
                         int64_t modified_ns);

// A thumbnail for one photograph: its embedded thumbnail copied byte for byte
// when that is a JPEG; otherwise its picture decoded at a reduced scale
// (JPEG, and HEIF where the build has libheif) and scaled so that the long
// side is kThumbnailLongSide; otherwise a drawn placeholder. Never throws for
// a photograph that cannot be decoded.
std::string MakeThumbnail(const std::filesystem::path& photo,
                          const std::optional<ThumbnailBytes>& embedded);

// The drawn placeholder on its own (a JPEG).
const std::string& PlaceholderThumbnail();

// Brings page_folder/OpenMap_files up to date for `jobs`: a thumbnail already
// there is kept, a missing one is written (temporary file, then rename), and
// thumbnails of this kind that no job names are removed; other files in the
// folder are left alone. Works on `threads` threads. Throws FileError when the
// folder cannot be made or a thumbnail not written.
ThumbnailRun UpdateThumbnails(const std::filesystem::path& page_folder,
                              const std::vector<ThumbnailJob>& jobs,
                              int threads = 2);

// The bytes of the thumbnail `key` in page_folder/OpenMap_files. Throws
// FileError.
std::string ReadThumbnail(const std::filesystem::path& page_folder,
                          const std::string& key);

}  // namespace rideridu
