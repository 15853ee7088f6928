// The geotag preview: an Open map page of where a geotag run would put each
// photograph, drawn over the track, each marker coloured by its status, so
// that a wrong zone or clock shows before any sidecar is written.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "geotag/photo_placement.h"
#include "geotag/track_point.h"

namespace rideridu {

// One photograph of the run that has a position to show.
struct PreviewPhoto {
  std::filesystem::path file;  // where it can be opened from here
  std::string shown_path;      // the path the report gives it
  PlacementStatus status = PlacementStatus::kExact;
  // Where it is drawn: the track's position, or its own when kept.
  int32_t latitude_e7 = 0;
  int32_t longitude_e7 = 0;
  int32_t altitude_cm = kNoAltitude;
  std::string datetime;  // the creation date-time as read, "2024:05:06 ..."
  std::string offset;    // OffsetTimeOriginal as read, "+02:00" or ""
  std::string camera;
};

// Whether a photograph of this status is drawn: it has a position, the
// track's or its own.
bool PreviewShows(PlacementStatus status);

// Writes `page` atomically: the track's lines and every photograph in the
// order given, its popup naming its status, and a legend of the statuses.
// Written also when no photograph is placed, to show where the track lies.
// Throws FileError when the page cannot be written.
void WriteGeotagPreview(const std::filesystem::path& page,
                        std::span<const PreviewPhoto> photos,
                        std::shared_ptr<const TrackPoints> track);

}  // namespace rideridu
