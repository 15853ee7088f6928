// The walk over the photographs that every output shares: reads each one and
// hands those with a usable position to the frame, leaving out and naming
// those it cannot read and those whose position cannot be.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "exif/photo_listing.h"
#include "exif/photo_position.h"
#include "sweep/library_walk.h"
#include "sweep/read_pool.h"

namespace rideridu {

// The photographs of one run: paths relative to `root` with '/' between
// segments (bare names for one folder), in the order they are listed, each
// with the sidecar the walk found; and the entries the walk left out, which
// the sweep reports in their place among the photographs.
struct PhotoSet {
  std::filesystem::path root;
  PhotoPaths paths;
  std::vector<WalkSkip> skipped = {};  // in path order
};

// The photographs of `root` (and of its tree with options.recursive) as the
// library walk lists them, with what it left out. Throws FileError when the
// root itself cannot be listed; `cancel` ends the walk early.
PhotoSet WalkPhotoSet(const std::filesystem::path& root,
                      const WalkOptions& options,
                      const std::atomic<bool>* cancel = nullptr);

// Why a file named like a photograph, read without an error, is left out: the
// reader knows no kind of file it could be.
inline constexpr const char* kNotAPhotoText =
    "Not a photo or video file this program reads";

struct SkippedPhoto {
  enum class Why {
    kUnreadable,  // the FileError or ConversionError text, or the walk's
                  // reason (a FIFO, a broken link, a link loop), or no photo
    kNoPosition,  // a position that cannot be, or 0° 0° (no fix)
    kFolder,      // a folder the walk could not enter (unreadable, a link
                  // loop): its photographs are not in the run
  };
  std::string file_name;  // the path relative to the root, as bytes
  std::string error;      // the reason, e.g. "File not found"
  Why why = Why::kUnreadable;
};

// Photographs handed on so far, those with a usable position, and those left
// out (walk skips included): what a progress line shows.
struct SweepCounts {
  size_t read = 0;
  size_t with_position = 0;
  size_t skipped = 0;
  // A stage after the sweep (the Open map's thumbnails): done of total, total
  // 0 until it starts.
  size_t stage_done = 0;
  size_t stage_total = 0;
};

// How a run is watched and stopped: the progress callback, and a flag another
// thread (a window's Cancel, a signal handler's flag) may set.
struct SweepControl {
  SweepProgress progress;
  const std::atomic<bool>* cancel = nullptr;
  // When set, kept up to date before each call of `progress`.
  SweepCounts* counts = nullptr;
};

struct SweepOptions {
  // Keep photographs at exactly 0° 0°, which cameras write without a fix.
  bool keep_zero = false;
  // Threads that read (the read pool's); 0 chooses the measured default.
  int jobs = 0;
};

// Called with each photograph that has a usable position, in list order.
using PhotoStep = std::function<void(const std::string& relative_path,
                                     const PhotoPosition& position)>;

struct SweepResult {
  int marker_count = 0;               // photographs handed to the step
  std::vector<SkippedPhoto> skipped;  // in list order
  bool cancelled = false;
  // The last photograph of the list, read with its listing (what the
  // window's list shows after a run); none when it could not be read or the
  // run was cancelled before it.
  std::optional<PhotoListing> last_listing;
  PhotoPosition last_position;
};

// The reason a position is left out, or "" when it is usable: beyond ±90° or
// ±180° ("latitude out of range: 213.64°", UTF-8), or exactly 0° 0° ("no GPS
// fix: 0° 0°") unless `keep_zero`. Only for a position that HasPosition().
std::string PositionProblem(const PhotoPosition& position, bool keep_zero);

// Reads the photographs in order, each with its sidecar. One that cannot be
// read, that is no photo, or whose position cannot be, is skipped and
// collected with the walk's skips in path order, and the sweep goes on; one
// without a position is passed over. Only the last photograph is read with its
// listing. An exception of the step (a write error) ends the sweep.
SweepResult SweepMarkers(const PhotoSet& photos, const PhotoStep& step,
                         const SweepOptions& options = {},
                         const SweepControl& control = {});

}  // namespace rideridu
