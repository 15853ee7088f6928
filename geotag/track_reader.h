// Reads GPS tracks of any format this program knows (chosen by content, not
// by name), merges them into one time-ordered track and names what it could
// not use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "geotag/track_point.h"

namespace rideridu {

struct TrackFileSummary {
  std::string file;
  std::string format;   // "GPX", "KML", "NMEA", "location history", "FIT"; ""
                        // when the file was not read
  size_t points = 0;    // points taken from it
  size_t problems = 0;  // points or parts named as unusable (all, not only the
                        // ones kept in Track::problems)
};

struct Track {
  TrackPoints points;               // ordered by time, one point a time
  std::vector<int64_t> time_index;  // BuildTimeIndex(points), for MatchTime
  std::vector<TrackProblem> problems;
  std::vector<TrackFileSummary> files;
  size_t duplicates = 0;  // points equal to another one, dropped
  size_t conflicts = 0;   // points at a time another point already has
                          // (another place), dropped
};

// The format's name for the summary, chosen from the first bytes: "" when
// none fits. XML is told apart as GPX or KML by its root element only while
// it is read.
std::string TrackFormatOf(std::string_view head);

// Reads every file and merges their points. A file that cannot be opened, or
// is of no known format, is a problem of that file; the others are still read.
Track ReadTracks(const std::vector<std::filesystem::path>& files);

// Sorts `points` by time and drops repeated ones, counting them in `track`,
// and builds the time index.
void MergePoints(Track& track);

}  // namespace rideridu
