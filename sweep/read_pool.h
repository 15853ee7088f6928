// Reads a library's photographs on a few threads and hands the results on in
// exactly the order of a serial sweep, a bounded window at a time.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "exif/photo_listing.h"
#include "exif/photo_position.h"
#include "sweep/library_walk.h"

namespace rideridu {

// Called before each photograph (done = photographs read so far) and once at
// the end (done == total); returning false cancels the sweep.
using SweepProgress = std::function<bool(int done, int total)>;

// One photograph's read: its position, or the error that ended the read.
struct PhotoRead {
  PhotoPosition position;
  bool failed = false;
  std::string error;  // the FileError or ConversionError text when failed
};

// Threads a sweep uses when it is not told: measured on cold and warm caches
// (bench/README.md); cold reads wait on the disk, so more threads than cores
// pay off there and cost little warm.
inline constexpr int kDefaultReadJobs = 16;

struct ReadPoolOptions {
  // Threads that read; 1 reads on the calling thread, 0 or less means
  // kDefaultReadJobs.
  int jobs = 0;
  // Reads finished but not yet handed on, at most; 0 chooses from `jobs`.
  size_t window = 0;
  // Set from anywhere (another thread, a signal handler): no new read starts,
  // and the sweep returns within one photograph's read.
  const std::atomic<bool>* cancel = nullptr;
  // Called on the calling thread before each photograph is handed on (done =
  // handed on so far) and once at the end (done == total); false cancels.
  SweepProgress progress;
  // When set, the last photograph is read with its listing, which lands here.
  PhotoListing* last_listing = nullptr;
  // Whether a thread opens the photographs it claims before reading the
  // first of them, asking for their first bytes, so that their reads reach
  // the disk together: once its reads wait for the disk (a cold cache), or
  // always (which tests use, as their files are always in the cache).
  enum class OpenAhead { kWhenReadsWait, kAlways };
  OpenAhead open_ahead = OpenAhead::kWhenReadsWait;
};

// Called on the calling thread, in path order, with the photograph's index in
// `paths`. An exception from it ends the sweep (the threads are stopped first)
// and goes on to the caller.
using PhotoReadStep = std::function<void(size_t index, const PhotoRead& read)>;

// Reads every photograph of `paths` (relative to `root`), each with a fresh
// position, and hands the reads to `step`. Returns false when cancelled.
bool ReadPhotosInOrder(const PhotoPaths& paths,
                       const std::filesystem::path& root,
                       const ReadPoolOptions& options,
                       const PhotoReadStep& step);

}  // namespace rideridu
