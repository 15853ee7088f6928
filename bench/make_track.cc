// Writes a generated GPS track of N points, one a second, as a Google
// location history (Records.json) or as GPX, for the geotagging benchmark.
//
// Usage: rideridu_bench_track json|gpx N FILE
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4 ||
      (std::strcmp(argv[1], "json") != 0 && std::strcmp(argv[1], "gpx") != 0)) {
    std::fprintf(stderr, "usage: %s json|gpx N FILE\n", argv[0]);
    return 64;
  }
  const bool json = std::strcmp(argv[1], "json") == 0;
  const long long n = std::atoll(argv[2]);
  std::FILE* out = std::fopen(argv[3], "wb");
  if (out == nullptr) {
    std::perror(argv[3]);
    return 1;
  }
  static char buffer[1 << 20];
  std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
  const int64_t start = 1'600'000'000;  // 2020-09-13T12:26:40Z
  std::fputs(json ? "{\n  \"locations\": ["
                  : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<gpx version=\"1.1\" creator=\"bench\" "
                    "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                    "<trk><trkseg>\n",
             out);
  // A slow walk around the world: the numbers change in every digit.
  int64_t latitude = 480000000, longitude = 115000000;
  uint32_t random = 12345;
  for (long long i = 0; i < n; ++i) {
    random = random * 1664525u + 1013904223u;
    latitude += static_cast<int>(random >> 28) - 7;
    longitude += static_cast<int>((random >> 24) & 15) - 7;
    const int altitude = 500 + static_cast<int>(i % 300);
    const std::time_t t = static_cast<std::time_t>(start + i);
    std::tm utc;
    ::gmtime_r(&t, &utc);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &utc);
    if (json) {
      // The fields a phone wrote, in its order.
      std::fprintf(out,
                   "%s{\n    \"latitudeE7\": %" PRId64
                   ",\n    \"longitudeE7\": %" PRId64
                   ",\n    \"accuracy\": %d,\n    \"altitude\": %d,\n"
                   "    \"source\": \"WIFI\",\n    \"deviceTag\": 1234567890,\n"
                   "    \"timestamp\": \"%s.%03dZ\"\n  }",
                   i == 0 ? "" : ", ", latitude, longitude,
                   static_cast<int>(10 + random % 40), altitude, when,
                   static_cast<int>(random % 1000));
    } else {
      std::fprintf(out,
                   "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%d.0</ele>"
                   "<time>%sZ</time></trkpt>\n",
                   latitude / 1e7, longitude / 1e7, altitude, when);
    }
  }
  std::fputs(json ? "]\n}\n" : "</trkseg></trk>\n</gpx>\n", out);
  if (std::fclose(out) != 0) {
    std::perror(argv[3]);
    return 1;
  }
  return 0;
}
