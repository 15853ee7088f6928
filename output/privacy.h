// What a shared map leaves out: privacy zones (no photograph, path or track
// point inside them, and the zones themselves never written), positions
// coarsened to the centres of a grid's cells, and the names and camera.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rideridu {

struct PrivacyZone {
  double latitude = 0;
  double longitude = 0;
  double radius_m = 0;
};

struct PrivacyOptions {
  std::vector<PrivacyZone> zones;  // --hide-zone, --hide-zones
  double coarsen_km = 0;           // --coarsen KM; 0 keeps positions
  bool no_names = false;           // "Photo 1" ... and no links
  bool no_times = false;           // no date or time
  bool no_camera = false;

  bool Any() const {
    return !zones.empty() || coarsen_km > 0 || no_names || no_times ||
           no_camera;
  }
};

// Whether a position lies in a zone (on its edge counts as in).
bool InPrivacyZone(const std::vector<PrivacyZone>& zones, double latitude,
                   double longitude);

// Whether the straight line between two positions outside every zone passes
// through one, so that a path drawn along it would show the zone's edge.
bool CrossesPrivacyZone(const std::vector<PrivacyZone>& zones, double lat0,
                        double lng0, double lat1, double lng1);

// Moves a position (millionths of a degree) to the centre of its cell in a
// grid of `km`: rows of `km` north to south, and in each row as many equal
// columns as fit `km` wide at its middle latitude.
void CoarsenMicrodegrees(double km, int64_t& latitude, int64_t& longitude);
// The same for degrees.
void CoarsenDegrees(double km, double& latitude, double& longitude);

// The line that says how a shared page was made: "Positions coarsened to
// 5 km; 12 photos hidden by privacy zones; names left out"; "" when nothing
// was left out.
std::string PrivacyFooter(const PrivacyOptions& options, int hidden_by_zones);

}  // namespace rideridu
