// The write path of the data files made from the sweep (KML, GeoJSON): like a
// map page, but the end of the file may depend on every marker (a KML path).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "exif/photo_position.h"
#include "exif/photo_reader.h"
#include "map_page_writer.h"
#include "marker_sweep.h"
#include "output_result.h"

namespace rideridu {

// The great-circle distance in whole metres between two positions, with the
// haversine formula the pages use (radius 6371.071 km, cut to whole metres).
int HaversineMetres(double lat0, double lng0, double lat1, double lng1);

// A position text (LatitudeText, LongitudeText) as a number, whatever the
// locale. Throws ConversionError when it is not a decimal number.
double Degrees(const std::string& text);

// Adds up the pages' running distance marker by marker.
class RunningDistance {
 public:
  // The distance in metres from the first marker to this one along the list.
  long long Next(double latitude, double longitude);

 private:
  bool first_ = true;
  double latitude_ = 0;
  double longitude_ = 0;
  long long metres_ = 0;
};

// Writes head, one piece per marker and tail() to folder/file_name through a
// temporary file, under the rule every writer follows (FinishOutput): with no
// marker nothing is written and an earlier file stays ("  No GPS data
// present\nCannot create <file_name>"). Throws FileError when the file cannot
// be written; an earlier file then stays as it was.
OutputResult WriteMarkerFile(const std::filesystem::path& folder,
                             const std::string& file_name,
                             const std::vector<std::string>& file_names,
                             const std::string& head,
                             const MarkerLineFn& marker_piece,
                             const std::function<std::string()>& tail,
                             PhotoReader& reader, PhotoPosition& position,
                             const SweepProgress& progress);

}  // namespace rideridu
