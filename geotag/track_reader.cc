// Chooses each track file's reader by its first bytes and merges the points.
#include "geotag/track_reader.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <tuple>

#include "base/file_error.h"
#include "geotag/track_formats.h"
#include "geotag/track_input.h"
#include "geotag/track_match.h"
#include "geotag/xml_track.h"

namespace rideridu {
namespace {

// Picks a reader for each file from its leading bytes and gathers the points and problems of all
// files in one Track. A file's outcome goes into its own summary, and a FileError ends only the
// file it arose in. MergePoints runs once, after the last file, because points from different
// files may interleave or share a time. It also builds the time index, which fits only the points
// as they stand then: any later change to them needs a new index.
constexpr size_t kHeadSize = 256;

std::string_view SkipSpaceAndBom(std::string_view head) {
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  while (!head.empty() && (head.front() == ' ' || head.front() == '\t' ||
                           head.front() == '\r' || head.front() == '\n')) {
    head.remove_prefix(1);
  }
  return head;
}

// Every field takes part, so which of several places at one time is kept depends on the values and
// not on the order of the files: the lowest latitude wins, then the lowest longitude, then the
// lowest altitude.
bool TimeLess(const TrackPoint& a, const TrackPoint& b) {
  return std::tie(a.time_ms, a.latitude_e7, a.longitude_e7, a.altitude_cm) <
         std::tie(b.time_ms, b.latitude_e7, b.longitude_e7, b.altitude_cm);
}

}  // namespace

std::string TrackFormatOf(std::string_view head) {
  // The length test comes first because the checks after it reach byte 11.
  if (head.size() >= 12 && (head[0] == 12 || head[0] == 14) &&
      head.substr(8, 4) == ".FIT") {
    return "FIT";
  }
  const std::string_view text = SkipSpaceAndBom(head);
  if (text.empty()) return "";
  switch (text.front()) {
    case '<':
      return "XML";
    case '{':
    case '[':
      return "location history";
    case '$':
      return "NMEA";
    default:
      return "";
  }
}

void MergePoints(Track& track) {
  TrackPoints& points = track.points;
  if (!std::is_sorted(points.begin(), points.end(), TimeLess)) {
    std::sort(points.begin(), points.end(), TimeLess);
  }
  // One point a time: the first of each time stands (the sort puts equal
  // points together, so identical copies are told from other places).
  auto out = points.begin();
  // Each point is compared with the last one kept, not with its neighbour in the input. For one
  // time, A, A, B counts one duplicate and one conflict, while A, B, B counts two conflicts, since
  // both B differ from the kept A.
  for (auto in = points.begin(); in != points.end(); ++in) {
    if (out != points.begin() && std::prev(out)->time_ms == in->time_ms) {
      if (*std::prev(out) == *in) {
        ++track.duplicates;
      } else {
        ++track.conflicts;
      }
      continue;
    }
    if (out != in) *out = *in;
    ++out;
  }
  points.erase(out, points.end());
  points.shrink_to_fit();
  track.time_index = BuildTimeIndex(points);
}

Track ReadTracks(const std::vector<std::filesystem::path>& files) {
  Track track;
  for (const std::filesystem::path& file : files) {
    TrackFileSummary summary;
    summary.file = file.string();
    TrackSink sink(track.points, track.problems, summary.file);
    try {
      TrackInput input(file);
      std::string format = TrackFormatOf(input.Head(kHeadSize));
      if (format == "FIT") {
        ReadFitTrack(input, sink);
      } else if (format == "XML") {
        format = ReadXmlTrack(input, sink);
      } else if (format == "location history") {
        ReadLocationHistory(input, sink);
      } else if (format == "NMEA") {
        ReadNmeaTrack(input, sink);
      } else {
        sink.FileProblem(
            "not a track this program reads (GPX, KML, NMEA, Google location "
            "history or FIT)");
      }
      // Set only once the reader has returned: a file that fails midway keeps an empty format,
      // while the points it had already added are still counted and merged.
      summary.format = format;
    } catch (const FileError& e) {
      sink.FileProblem(e.what());
    }
    summary.points = sink.added();
    summary.problems = sink.problem_count();
    track.files.push_back(std::move(summary));
  }
  MergePoints(track);
  return track;
}

}  // namespace rideridu
