// Reads a track as `rideridu-cli geotag` does and matches M photograph times
// against it, printing the read's time and rate, the points, the peak memory
// and the matching time, for bench/geotag.sh.
//
// Usage: rideridu_bench_geotag TRACK [M]
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "geotag/track_match.h"
#include "geotag/track_reader.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s TRACK [M]\n", argv[0]);
    return 64;
  }
  const long m = argc > 2 ? std::atol(argv[2]) : 100000;
  struct stat info;
  if (::stat(argv[1], &info) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  auto cpu_seconds = [] {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  };
  const double cpu_start = cpu_seconds();
  const auto start = Clock::now();
  const rideridu::Track track = rideridu::ReadTracks({argv[1]});
  const double read_s =
      std::chrono::duration<double>(Clock::now() - start).count();
  // The CPU time is what the other work on a shared machine moves least.
  const double read_cpu_s = cpu_seconds() - cpu_start;
  if (track.points.empty()) {
    std::fprintf(stderr, "no points\n");
    return 1;
  }
  // Photograph times spread over the track, in path order (not sorted).
  std::vector<int64_t> times;
  const int64_t first = track.points.front().time_ms;
  const int64_t span = track.points.back().time_ms - first;
  uint64_t random = 99;
  for (long i = 0; i < m; ++i) {
    random = random * 6364136223846793005ull + 1442695040888963407ull;
    times.push_back(first + static_cast<int64_t>((random >> 11) % (span + 1)));
  }
  const auto match_start = Clock::now();
  size_t placed = 0;
  for (int64_t t : times) {
    if (rideridu::MatchTime(track.points, t, {}, &track.time_index).kind !=
        rideridu::MatchKind::kOutside) {
      ++placed;
    }
  }
  const double match_s =
      std::chrono::duration<double>(Clock::now() - match_start).count();
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "read_s=%.3f mb_per_s=%.1f read_cpu_s=%.3f cpu_mb_per_s=%.1f points=%zu "
      "problems=%zu peak_mb=%.1f "
      "bytes_per_point=%.1f match_photos=%ld match_s=%.4f placed=%zu\n",
      read_s, info.st_size / 1e6 / read_s, read_cpu_s,
      info.st_size / 1e6 / read_cpu_s, track.points.size(),
      track.problems.size(), usage.ru_maxrss / 1024.0,
      usage.ru_maxrss * 1024.0 / static_cast<double>(track.points.size()), m,
      match_s, placed);
  return 0;
}
