// The running distance the pages and files report: great-circle legs from one
// marker to the next, in whole metres, added up in written order.
#pragma once

namespace rideridu {

// The great-circle distance in whole metres between two positions, with the
// haversine formula the pages use (radius 6371.071 km, cut to whole metres).
int HaversineMetres(double lat0, double lng0, double lat1, double lng1);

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

}  // namespace rideridu
