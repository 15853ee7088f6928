// The KML and GeoJSON files around the sweep, and the running distance they
// report as the pages do.
#include "marker_file.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "atomic_file.h"
#include "exif/errors.h"

namespace rideridu {

double Degrees(const std::string& text) {
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    ThrowNotFloat(text);
  }
  return value;
}

int HaversineMetres(double lat0, double lng0, double lat1, double lng1) {
  // The pages' order of operations, so the cut to whole metres lands on the
  // same side as in the browser.
  const double radius = 1000 * 6371.071;
  const double rlat1 = lat0 * (std::numbers::pi / 180);
  const double rlat2 = lat1 * (std::numbers::pi / 180);
  const double difflat = rlat2 - rlat1;
  const double difflon = (lng1 - lng0) * (std::numbers::pi / 180);
  const double d =
      2 * radius *
      std::asin(std::sqrt(std::sin(difflat / 2) * std::sin(difflat / 2) +
                          std::cos(rlat1) * std::cos(rlat2) *
                              std::sin(difflon / 2) * std::sin(difflon / 2)));
  return static_cast<int>(d);
}

long long RunningDistance::Next(double latitude, double longitude) {
  if (!first_) {
    metres_ += HaversineMetres(latitude_, longitude_, latitude, longitude);
  }
  first_ = false;
  latitude_ = latitude;
  longitude_ = longitude;
  return metres_;
}

OutputResult WriteMarkerFile(const std::filesystem::path& folder,
                             const std::string& file_name,
                             const std::vector<std::string>& file_names,
                             const std::string& head,
                             const MarkerLineFn& marker_piece,
                             const std::function<std::string()>& tail,
                             PhotoReader& reader, PhotoPosition& position,
                             const SweepProgress& progress) {
  OutputResult result;
  result.file_name = file_name;
  result.path = folder / file_name;
  // Created before the sweep, so an unwritable folder is reported at once.
  AtomicFile file(result.path);
  file.Write(head);
  const SweepResult sweep = SweepMarkers(
      file_names, folder, reader, position,
      [&](int index, const std::string& name, const PhotoPosition& p) {
        file.Write(marker_piece(index, name, p));
      },
      progress);
  FinishOutput(sweep, static_cast<int>(file_names.size()), file,
               sweep.marker_count > 0 ? tail() : "",
               "A file \"" + file_name +
                   "\" has been created in the folder containing the "
                   "photographs",
               "Cannot create " + file_name, result);
  return result;
}

}  // namespace rideridu
