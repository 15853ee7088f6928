// The metadata listing of one read: the lines of the list with their kinds, the
// list height and the one-line summary.
#pragma once

#include <string>
#include <vector>

namespace rideridu {

// Colour classes of listing lines.
enum ListingKind : int {
  kKindNotice = 0,     // the no-Exif notice: drawn in the list's own colour
  kKindPrimary = 1,    // IFD0 entry
  kKindGps = 3,        // GPS entry
  kKindMakerNote = 4,  // Panasonic maker-note entry
};

struct ListingLine {
  int kind = kKindNotice;
  std::string text;  // cut at its first NUL, as the list shows it; Windows-1252
                     // or UTF-8 bytes
};

inline constexpr int kListItemHeight = 19;
inline constexpr int kNoExifListHeight = 120;

struct PhotoListing {
  std::vector<ListingLine> lines;
  int list_height =
      0;  // pixels; set only when a read completes or shows the notice
  std::string
      stats_text;  // "Image stats: ..." as built so far by the last read
  bool exif_found = false;  // false when the no-Exif notice was shown
  // The file is no JPEG at all: empty, or its first two bytes are not FF D8.
  // The listing is what any file without Exif gets.
  bool not_jpeg = false;
  bool completed =
      false;  // the read reached its end: stats_text is the caption to show
};

}  // namespace rideridu
