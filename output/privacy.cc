// Privacy zones, the coarse grid and the footer line.
#include "privacy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geotag/track_match.h"

namespace rideridu {
namespace {

constexpr double kRadians = std::numbers::pi / 180;
// The length of one degree along a great circle, in kilometres.
constexpr double kKmPerDegree = kEarthRadiusMetres * kRadians / 1000;

// Ten-millionths of a degree: 180 degrees become 1,800,000,000, which still fits in 32 bits.
int32_t E7(double degrees) {
  return static_cast<int32_t>(std::lround(degrees * 1e7));
}

// The position east and north of the zone's centre, in metres, on a plane
// that touches the sphere there; longitudes taken the short way round.
void Plane(const PrivacyZone& zone, double lat, double lng, double& x,
           double& y) {
  double dlng = lng - zone.longitude;
  // Across the date line the plain difference is far too large: from a centre at 179.9 to a point
  // at -179.9 it is -359.8, which becomes 0.2.
  if (dlng > 180) dlng -= 360;
  if (dlng < -180) dlng += 360;
  // A degree of longitude shrinks with the cosine of the latitude. The centre's latitude is used
  // for every point, which keeps the plane's scale the same along a segment.
  x = dlng * kRadians * kEarthRadiusMetres * std::cos(zone.latitude * kRadians);
  y = (lat - zone.latitude) * kRadians * kEarthRadiusMetres;
}

std::string Number(double value) {
  std::string text = std::to_string(value);
  // std::to_string() writes six decimals: "0.500000" becomes "0.5". The point stops the erasing,
  // so "10.000000" becomes "10." and then "10", keeping the zero before the point.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

bool InPrivacyZone(const std::vector<PrivacyZone>& zones, double latitude,
                   double longitude) {
  // A point exactly on the radius counts as inside, and with no zones the answer is false.
  return std::any_of(zones.begin(), zones.end(), [&](const PrivacyZone& z) {
    return DistanceMetres(E7(z.latitude), E7(z.longitude), E7(latitude),
                          E7(longitude)) <= z.radius_m;
  });
}

bool CrossesPrivacyZone(const std::vector<PrivacyZone>& zones, double lat0,
                        double lng0, double lat1, double lng1) {
  for (const PrivacyZone& zone : zones) {
    double x0, y0, x1, y1;
    Plane(zone, lat0, lng0, x0, y0);
    Plane(zone, lat1, lng1, x1, y1);
    // The point of the segment nearest the centre.
    const double dx = x1 - x0, dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    // t is the share of the way along the segment, clamped so that the nearest point stays between
    // the ends; two equal ends would divide by zero and use 0. From (-100, 50) to (100, 50) t is
    // 0.5, the nearest point (0, 50) and the distance 50 m. Both ends lie outside a 60 m zone, yet
    // the line crosses it.
    const double t =
        length2 == 0 ? 0 : std::clamp(-(x0 * dx + y0 * dy) / length2, 0.0, 1.0);
    const double nx = x0 + t * dx, ny = y0 + t * dy;
    // A margin, as the plane is not the sphere over long lines.
    if (std::sqrt(nx * nx + ny * ny) <= zone.radius_m * 1.01 + 1) return true;
  }
  return false;
}

void CoarsenDegrees(double km, double& latitude, double& longitude) {
  // Zero or less means no coarsening, and leaving here also keeps km out of the divisions below.
  if (km <= 0) return;
  const double row_degrees = std::min(180.0, km / kKmPerDegree);
  // Rounding the number of rows down makes each row at least km high, up to the single row that
  // covers everything. For 3000 km a row needs about 27 degrees, which gives 6 rows of 30 degrees.
  const int rows = std::max(1, static_cast<int>(std::floor(180 / row_degrees)));
  const double row_height = 180.0 / rows;
  // Latitude 90 would otherwise land in row number `rows`, one past the last.
  const int row = std::clamp(
      static_cast<int>(std::floor((latitude + 90) / row_height)), 0, rows - 1);
  // The latitude becomes the row's centre before the columns are worked out, so all points of a
  // row share one set of columns. With 3000 km, latitude 50 falls in row 4 and becomes 45; the row
  // then has 9 columns of 40 degrees, and longitude 10 becomes 0.
  latitude = -90 + (row + 0.5) * row_height;
  const double width_km = kKmPerDegree * std::cos(latitude * kRadians) * 360;
  const int columns =
      std::max(1, static_cast<int>(std::floor(width_km / km)));
  const double column_width = 360.0 / columns;
  const int column =
      std::clamp(static_cast<int>(std::floor((longitude + 180) / column_width)),
                 0, columns - 1);
  longitude = -180 + (column + 0.5) * column_width;
}

void CoarsenMicrodegrees(double km, int64_t& latitude, int64_t& longitude) {
  double lat = latitude / 1e6, lng = longitude / 1e6;
  CoarsenDegrees(km, lat, lng);
  // Rounded to the nearest microdegree, since a plain conversion would cut toward zero.
  latitude = std::llround(lat * 1e6);
  longitude = std::llround(lng * 1e6);
}

std::string PrivacyFooter(const PrivacyOptions& options, int hidden_by_zones) {
  std::vector<std::string> parts;
  if (options.coarsen_km > 0) {
    parts.push_back("Positions coarsened to " + Number(options.coarsen_km) +
                    " km");
  }
  if (!options.zones.empty()) {
    // The count appears whenever zones are set, even as "0 photos", so the footer tells that zones
    // were in force.
    parts.push_back(std::to_string(hidden_by_zones) +
                    (hidden_by_zones == 1 ? " photo" : " photos") +
                    " hidden by privacy zones");
  }
  if (options.no_names) parts.push_back("names left out");
  if (options.no_times) parts.push_back("dates and times left out");
  if (options.no_camera) parts.push_back("cameras left out");
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += "; ";
    text += part;
  }
  // Whichever part comes first gets the capital: "names left out" starts with "N" when it stands
  // first, and a leading digit stays as it is.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(text[0]));
  return text;
}

}  // namespace rideridu
