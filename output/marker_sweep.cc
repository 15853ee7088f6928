// The shared walk over the listed photographs.
#include "marker_sweep.h"

#include <cstdint>

#include "exif/errors.h"
#include "exif/photo_reader.h"
#include "position_text.h"

namespace rideridu {
namespace {

constexpr int64_t kMaxLatitude = 90'000'000;  // microdegrees
constexpr const char* kDegree = "\xC2\xB0";   // UTF-8: the message holds
                                              // UTF-8 names beside it

bool Cancelled(const SweepControl& control, int done, int total) {
  if (control.cancel && control.cancel->load(std::memory_order_relaxed)) {
    return true;
  }
  return control.progress && !control.progress(done, total);
}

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
  PhotoReader reader;
  PhotoPosition position;
  const int total = static_cast<int>(photos.paths.size());
  for (int i = 0; i < total; ++i) {
    if (Cancelled(control, i, total)) {
      result.cancelled = true;
      return result;
    }
    const std::string& file_name = photos.paths[static_cast<size_t>(i)];
    // Time and camera are reset too, so a photograph without them never shows
    // those of the one read before it.
    position.ResetForRead();
    const bool last = i == total - 1;
    try {
      // Only the last photograph's listing is ever shown; the others are read
      // for their position alone, which gives the same numbers and errors.
      const std::string path = (photos.root / file_name).string();
      if (last) {
        reader.ReadPhoto(path, position);
      } else {
        reader.ReadPosition(path, position);
      }
    } catch (const FileError& e) {
      result.skipped.push_back({file_name, e.what()});
      if (last) result.last_listing = reader.listing();
      continue;
    } catch (const ConversionError& e) {
      result.skipped.push_back({file_name, e.what()});
      if (last) result.last_listing = reader.listing();
      continue;
    }
    if (last) {
      result.last_listing = reader.listing();
      result.last_position = position;
    }
    if (!position.HasPosition()) continue;
    if (std::string problem = PositionProblem(position, options.keep_zero);
        !problem.empty()) {
      result.skipped.push_back(
          {file_name, std::move(problem), SkippedPhoto::Why::kNoPosition});
      continue;
    }
    step(file_name, position);
    ++result.marker_count;
  }
  if (Cancelled(control, total, total)) result.cancelled = true;
  return result;
}

}  // namespace rideridu
