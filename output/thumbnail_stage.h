// The Open map's thumbnail stage: after the sweep, every photograph on the page
// gets its thumbnail, made on a few threads in the page's order, with progress
// and a cancel that stops it within one thumbnail.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "output/thumbnail_folder.h"

namespace rideridu {

struct ThumbnailJob {
  std::filesystem::path photo;  // the photograph's file
  std::string relative_path;    // its path from the page's folder ('/')
};

struct ThumbnailStageOptions {
  // Threads; 0 or less: one a core (the work is decoding).
  int jobs = 0;
  // Set from anywhere (a signal handler, the window): the stage returns
  // within one thumbnail's making.
  const std::atomic<bool>* cancel = nullptr;
  // Called on the calling thread now and then, and once at the end; false
  // cancels as the flag does (a window's Cancel button).
  std::function<bool(size_t done, size_t total)> progress;
};

struct ThumbnailStageResult {
  // Per job, in job order: the thumbnail's name (ThumbnailKey), or empty for
  // a photograph that gets none.
  std::vector<std::string> keys;
  // Per job, without a folder: the thumbnail's JPEG (empty when none).
  std::vector<std::string> jpegs;
  // Jobs (indexes) whose picture is too large to decode for a thumbnail.
  std::vector<size_t> too_large;
  int made = 0;  // written in this run
  int kept = 0;  // already there from an earlier run
  bool cancelled = false;
};

// Gives each job its thumbnail: in `folder`, keeping a usable one already
// there and writing a missing one; without a folder, in memory (for a page
// that carries its thumbnails). Throws FileErrorAt when a thumbnail cannot be
// written; a cancel returns with `cancelled` set, what is written staying as
// cache.
ThumbnailStageResult RunThumbnailStage(ThumbnailFolder* folder,
                                       const std::vector<ThumbnailJob>& jobs,
                                       const ThumbnailStageOptions& options);

}  // namespace rideridu
