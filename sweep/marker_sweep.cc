// The shared walk over the listed photographs: read on the read pool and
// handed on in list order; the last one is read with its listing, so that the
// window can show it.
#include "sweep/marker_sweep.h"

#include <cstdint>

#include "base/file_error.h"
#include "sweep/library_walk.h"
#include "sweep/read_pool.h"
#include "sweep/position_text.h"

namespace rideridu {
namespace {

constexpr int64_t kMaxLatitude = 90'000'000;  // microdegrees
constexpr const char* kDegree = "\xC2\xB0";   // UTF-8: the message holds
                                              // UTF-8 names beside it

}  // namespace

std::string PositionProblem(const PhotoPosition& position, bool keep_zero) {
  const int64_t latitude = *position.latitude_microdegrees;
  const int64_t longitude = *position.longitude_microdegrees;
  if (!PositionInRange(position)) {
    return latitude < -kMaxLatitude || latitude > kMaxLatitude
               ? "latitude out of range: " + ShortDegreesText(latitude) +
                     kDegree
               : "longitude out of range: " + ShortDegreesText(longitude) +
                     kDegree;
  }
  if (latitude == 0 && longitude == 0 && !keep_zero) {
    return std::string("no GPS fix: 0") + kDegree + " 0" + kDegree;
  }
  return "";
}

PhotoSet WalkPhotoSet(const std::filesystem::path& root,
                      const WalkOptions& options,
                      const std::atomic<bool>* cancel) {
  PhotoSet photos;
  photos.root = root;
  photos.paths = WalkLibrary(
      root, options,
      [&photos](const WalkSkip& skip) { photos.skipped.push_back(skip); },
      cancel);
  return photos;
}

SweepResult SweepMarkers(const PhotoSet& photos, const PhotoStep& step,
                         const SweepOptions& options,
                         const SweepControl& control) {
  SweepResult result;
  const PhotoPaths& paths = photos.paths;
  const size_t total = paths.size();
  SweepCounts counts;
  SweepCounts& shown = control.counts != nullptr ? *control.counts : counts;
  shown = {};
  // The walk's skips take their place among the photographs' own.
  size_t next_walk_skip = 0;
  const auto add_walk_skips_before = [&](size_t photo) {
    for (; next_walk_skip < photos.skipped.size() &&
           photos.skipped[next_walk_skip].photos_before <= photo;
         ++next_walk_skip) {
      const WalkSkip& skip = photos.skipped[next_walk_skip];
      result.skipped.push_back({skip.path, skip.reason,
                                skip.folder ? SkippedPhoto::Why::kFolder
                                            : SkippedPhoto::Why::kUnreadable});
    }
    shown.skipped = result.skipped.size();
  };
  add_walk_skips_before(0);
  PhotoListing last_listing;
  ReadPoolOptions pool;
  pool.jobs = options.jobs;
  pool.cancel = control.cancel;
  pool.progress = control.progress;
  // Only the last photograph's listing is ever shown; the others are read
  // for their position alone, which gives the same numbers and errors.
  pool.last_listing = &last_listing;
  const bool finished = ReadPhotosInOrder(
      paths, photos.root, pool, [&](size_t i, const PhotoRead& read) {
        add_walk_skips_before(i);
        shown.read = i + 1;
        const std::string file_name = paths.Path(i);
        const bool last = i + 1 == total;
        if (last) {
          result.last_listing = last_listing;
          if (!read.failed) result.last_position = read.position;
        }
        const PhotoPosition& position = read.position;
        if (read.failed ||
            (position.format.empty() && !position.HasPosition())) {
          result.skipped.push_back(
              {file_name, read.failed ? read.error : kNotAPhotoText});
          shown.skipped = result.skipped.size();
          return;
        }
        if (!position.HasPosition()) return;
        if (std::string problem = PositionProblem(position, options.keep_zero);
            !problem.empty()) {
          result.skipped.push_back(
              {file_name, std::move(problem), SkippedPhoto::Why::kNoPosition});
          shown.skipped = result.skipped.size();
          return;
        }
        step(file_name, position);
        ++result.marker_count;
        shown.with_position = static_cast<size_t>(result.marker_count);
      });
  if (finished) {
    add_walk_skips_before(total);
  } else {
    result.cancelled = true;
  }
  return result;
}

}  // namespace rideridu
