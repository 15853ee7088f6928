// The walk over a folder's photographs that every output shares: reads each one
// and hands those with a position to the writer's marker step.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "exif/photo_position.h"
#include "exif/photo_reader.h"

namespace rideridu {

struct SkippedPhoto {
  std::string file_name;
  std::string error;  // the FileError or ConversionError text
};

// Called with the marker index (0, 1, ... counting markers, not files), the
// marker name and the photograph's position texts. A step that throws
// ConversionError must do so before it writes anything: the photograph is then
// skipped like one that cannot be read. Any other exception ends the sweep.
using MarkerStep = std::function<void(int index, const std::string& name,
                                      const PhotoPosition& position)>;

// Called before each photograph (done = photographs read so far) and once at
// the end (done == total); returning false cancels the sweep.
using SweepProgress = std::function<bool(int done, int total)>;

struct SweepResult {
  int marker_count = 0;
  std::vector<SkippedPhoto> skipped;  // in list order
  bool cancelled = false;
};

// Reads `file_names` (bare names, or paths relative to `folder`) on the read
// pool (kDefaultReadJobs threads) and hands them on in their order, each read
// from a fresh position. A photograph that cannot be read is skipped and
// collected, and the sweep goes on. Only the last photograph is read with its
// listing: afterwards `reader.listing()` and `position` describe it.
SweepResult SweepMarkers(const std::vector<std::string>& file_names,
                         const std::filesystem::path& folder,
                         PhotoReader& reader, PhotoPosition& position,
                         const MarkerStep& step,
                         const SweepProgress& progress = {});

}  // namespace rideridu
