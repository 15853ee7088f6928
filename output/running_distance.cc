// The pages' haversine distance, computed the same way in C++.
#include "running_distance.h"

#include <cmath>
#include <numbers>

namespace rideridu {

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

}  // namespace rideridu
