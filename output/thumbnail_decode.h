// One photograph's thumbnail for the Open map: its own small JPEG when it
// carries one, otherwise its picture decoded at a reduced scale, turned upright
// and boxed down to kThumbnailLongSide pixels on the long side.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace rideridu {

// The long side of a thumbnail made from the picture itself, in pixels.
inline constexpr int kThumbnailLongSide = 256;

// The most a thumbnail's decode may hold in pixels (3 bytes each): a photo
// whose reduced picture needs more gets no thumbnail, so a small file that
// claims an enormous picture costs neither time nor memory.
inline constexpr int64_t kMaxThumbnailDecodeBytes = 16 << 20;

// Where a photograph's own small JPEG lies in its file.
struct ThumbnailBytes {
  uint64_t offset = 0;
  uint64_t length = 0;
};

struct Thumbnail {
  // A JPEG without metadata; empty only when too_large.
  std::string jpeg;
  // The reduced decode would need more than kMaxThumbnailDecodeBytes.
  bool too_large = false;
};

// A thumbnail for one photograph: its embedded thumbnail (found here when
// `embedded` is not given), copied byte for byte when it is a JPEG and the
// photo is upright; otherwise its picture decoded at a reduced scale (JPEG,
// and HEIF where the build has libheif) and scaled so that the long side is
// kThumbnailLongSide. A JPEG is turned as its Exif Orientation (1-8) says;
// libheif applies a HEIF's irot and imir itself. A photograph that cannot be
// decoded gets the drawn placeholder. Never throws.
Thumbnail MakeThumbnail(const std::filesystem::path& photo,
                        const std::optional<ThumbnailBytes>& embedded = {});

// The drawn placeholder on its own (a JPEG).
const std::string& PlaceholderThumbnail();

}  // namespace rideridu
