// The shared walk over the listed photographs: all but the last are read on
// the read pool, in order; the last one is read with its listing by the
// caller's reader, so that the window can show it.
#include "marker_sweep.h"

#include "exif/errors.h"
#include "output/library_walk.h"
#include "output/read_pool.h"
#include "photo_files.h"

namespace rideridu {

SweepResult SweepMarkers(const std::vector<std::string>& file_names,
                         const std::filesystem::path& folder,
                         PhotoReader& reader, PhotoPosition& position,
                         const MarkerStep& step,
                         const SweepProgress& progress) {
  SweepResult result;
  const int total = static_cast<int>(file_names.size());
  // Hands one read on to the writer's step, as a serial sweep would.
  const auto hand_on = [&](const std::string& file_name,
                           const PhotoPosition& read,
                           const std::string* error) {
    if (error != nullptr) {
      result.skipped.push_back({file_name, *error});
      return;
    }
    if (!read.HasPosition()) return;
    // A write error of the step is a FileError and ends the sweep; only a
    // text the step cannot use skips the photograph.
    try {
      step(result.marker_count, MarkerName(file_name), read);
    } catch (const ConversionError& e) {
      result.skipped.push_back({file_name, e.what()});
      return;
    }
    ++result.marker_count;
  };

  if (total > 1) {
    PhotoPaths paths;
    for (int i = 0; i + 1 < total; ++i)
      paths.Add(file_names[static_cast<size_t>(i)]);
    ReadPoolOptions options;
    options.progress = [&](int done, int) {
      return done == total - 1 || !progress || progress(done, total);
    };
    const bool finished = ReadPhotosInOrder(
        paths, folder, options, [&](size_t i, const PhotoRead& read) {
          hand_on(file_names[i], read.position,
                  read.failed ? &read.error : nullptr);
        });
    if (!finished) {
      result.cancelled = true;
      return result;
    }
  }
  if (total > 0) {
    if (progress && !progress(total - 1, total)) {
      result.cancelled = true;
      return result;
    }
    const std::string& file_name = file_names.back();
    // Time and camera are reset too, so a photograph without them never shows
    // those of the one read before it.
    position.ResetForRead();
    std::string error;
    try {
      reader.ReadPhoto((folder / file_name).string(), position);
    } catch (const FileError& e) {
      error = e.what();
    } catch (const ConversionError& e) {
      error = e.what();
    }
    hand_on(file_name, position, error.empty() ? nullptr : &error);
  }
  if (progress && !progress(total, total)) result.cancelled = true;
  return result;
}

}  // namespace rideridu
