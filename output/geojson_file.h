// "Photos.geojson": the photographs' positions as an RFC 7946 FeatureCollection
// of Points, with their texts as properties, for GIS programs and web maps,
// and the track the photographs were taken along when one is given.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "geotag/track_point.h"

#include "writer_frame.h"

namespace rideridu {

inline constexpr const char* kGeoJsonFileName = "Photos.geojson";

// One feature per record: coordinates [longitude, latitude, height], and the
// properties name, photo (the link, percent-encoded), camera, datetime (the
// local date-time "2009-07-14 16:32:08", with its offset "+02:00" appended
// when known), utc ("2009-07-14T14:32:08Z" or null), altitude and
// distance_m. A track is one more feature after them: a MultiLineString of
// its drawn lines (output/track_lines.h) with the properties name "Track"
// and kind "track".
class GeoJsonWriter : public RecordWriter {
 public:
  explicit GeoJsonWriter(std::shared_ptr<const TrackPoints> track = {})
      : track_(std::move(track)) {}
  std::string Head() override;
  std::string Record(const MarkerRecord& record) override;
  std::string Tail() override;
  void WriteTail(const std::function<void(std::string_view)>& write) override;

 private:
  std::shared_ptr<const TrackPoints> track_;
};

// Writes `file` atomically; no file without a marker. Throws FileError when
// it cannot be written.
OutputResult WriteGeoJsonFile(const PhotoSet& photos,
                              const std::filesystem::path& file,
                              const OutputOptions& options = {},
                              const SweepControl& control = {});

}  // namespace rideridu
