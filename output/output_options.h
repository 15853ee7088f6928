// The choices every output is written with: the frame's (order, dates, zero
// positions, threads) and the formats' own (style, marker icon, path, key,
// a track, tiles, thumbnails). A choice a format has no use for is ignored by it, so a
// new choice for every output is one field here.
#pragma once

#include <memory>
#include <string>

#include "geotag/track_point.h"
#include "output/date_range.h"

namespace rideridu {

enum class MarkerOrder {
  kName,  // the list's order (path order)
  kTime,  // by date-time taken as the camera's clock shows it; photographs
          // without a valid one last, in list order
};

struct FrameOptions {
  MarkerOrder order = MarkerOrder::kName;
  bool keep_zero = false;  // write photographs at exactly 0° 0°
  // Only photographs taken within these dates (--from, --to); a photograph
  // without a valid date-time is outside every limited range.
  DateRange dates = {};
  // Threads that read (SweepOptions::jobs); 0 chooses the default.
  int jobs = 0;
};

struct OutputOptions {
  FrameOptions frame = {};

  int style = 0;  // Google 0 to 4, Bing 0 to 3; outside the range: style 0
  int marker_type = 0;     // 0 to 11; outside the range: the icon of type 0
  bool show_path = false;  // the "Show Path" switch (pages and KML)
  std::string key = {};    // the map service key, as read from its key file
  std::string pins_url_prefix = {};  // PinsUrlPrefix(program folder)
  // A GPS track (--track) to go with the photographs: GPX writes it as a trk,
  // KML, GeoJSON and the Open map draw it (output/track_lines.h); none when
  // null.
  std::shared_ptr<const TrackPoints> track = {};

  // The Open map only.
  std::string tile_url =
      {};  // a user's tile template; empty: the built-in list
  std::string tile_attribution = {};  // plain text shown with the user's tiles
  bool embed_thumbnails = false;  // thumbnails inside the page, not beside it
};

}  // namespace rideridu
