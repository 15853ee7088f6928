// The shared walk over the listed photographs.
#include "marker_sweep.h"

#include "exif/errors.h"
#include "photo_files.h"

namespace rideridu {

SweepResult SweepMarkers(const std::vector<std::string>& file_names,
                         const std::filesystem::path& folder,
                         PhotoReader& reader, PhotoPosition& position,
                         const MarkerStep& step,
                         const SweepProgress& progress) {
  SweepResult result;
  const int total = static_cast<int>(file_names.size());
  for (int i = 0; i < total; ++i) {
    if (progress && !progress(i, total)) {
      result.cancelled = true;
      return result;
    }
    const std::string& file_name = file_names[static_cast<size_t>(i)];
    // Time and camera are reset too, so a photograph without them never shows
    // those of the one read before it.
    position.ResetForRead();
    try {
      // Only the last photograph's listing is ever shown; the others are read
      // for their position alone, which gives the same numbers and errors.
      const std::string path = (folder / file_name).string();
      if (i == total - 1) {
        reader.ReadPhoto(path, position);
      } else {
        reader.ReadPosition(path, position);
      }
    } catch (const FileError& e) {
      result.skipped.push_back({file_name, e.what()});
      continue;
    } catch (const ConversionError& e) {
      result.skipped.push_back({file_name, e.what()});
      continue;
    }
    if (!position.HasPosition()) continue;
    // A write error of the step is a FileError and ends the sweep; only a
    // text the step cannot use skips the photograph.
    try {
      step(result.marker_count, MarkerName(file_name), position);
    } catch (const ConversionError& e) {
      result.skipped.push_back({file_name, e.what()});
      continue;
    }
    ++result.marker_count;
  }
  if (progress && !progress(total, total)) result.cancelled = true;
  return result;
}

}  // namespace rideridu
