// The shared walk over the listed photographs: read on the read pool and
// handed on in list order; the last one is read with its listing, so that the
// window can show it.
#include "marker_sweep.h"

#include <cstdint>

#include "exif/errors.h"
#include "exif/photo_kinds.h"
#include "output/library_walk.h"
#include "output/read_pool.h"
#include "position_text.h"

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

SweepResult SweepMarkers(const PhotoSet& photos, const PhotoStep& step,
                         const SweepOptions& options,
                         const SweepControl& control) {
  SweepResult result;
  // The read pool takes the list compactly, each folder once.
  PhotoPaths paths;
  std::string folder;
  // Each folder's XMP sidecars, listed once, go with their photographs.
  std::vector<std::string> sidecars = photos.paths.empty()
                                          ? std::vector<std::string>()
                                          : ListSidecarNames(photos.root);
  for (const std::string& path : photos.paths) {
    const size_t slash = path.rfind('/');
    std::string path_folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (path_folder != folder) {
      folder = path_folder;
      paths.AddFolder(path_folder);
      sidecars = ListSidecarNames(photos.root / path_folder);
    }
    const std::string_view name =
        slash == std::string::npos ? std::string_view(path)
                                   : std::string_view(path).substr(slash + 1);
    paths.Add(name, sidecars.empty()
                        ? std::string()
                        : FindSidecarIn(name, sidecars).value_or(""));
  }
  const size_t total = photos.paths.size();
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
        const std::string& file_name = photos.paths[i];
        const bool last = i + 1 == total;
        if (last) {
          result.last_listing = last_listing;
          if (!read.failed) result.last_position = read.position;
        }
        if (read.failed) {
          result.skipped.push_back({file_name, read.error});
          return;
        }
        const PhotoPosition& position = read.position;
        if (!position.HasPosition()) return;
        if (std::string problem = PositionProblem(position, options.keep_zero);
            !problem.empty()) {
          result.skipped.push_back(
              {file_name, std::move(problem), SkippedPhoto::Why::kNoPosition});
          return;
        }
        step(file_name, position);
        ++result.marker_count;
      });
  if (!finished) result.cancelled = true;
  return result;
}

}  // namespace rideridu
