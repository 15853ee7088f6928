// What a page or GPX writer reports back to the window or the command line, and
// the rule that decides whether a finished run replaces its file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/atomic_file.h"
#include "exif/photo_listing.h"
#include "exif/photo_position.h"
#include "sweep/marker_sweep.h"

namespace rideridu {

struct OutputResult {
  std::string file_name;       // bare name, e.g. "GoogleSatelliteMap.htm"
  std::filesystem::path path;  // the output file, as given
  // The file was written (replacing any earlier one).
  bool written = false;
  // Nothing was written and an earlier file is untouched; no message.
  bool cancelled = false;
  // Nothing was written, and an earlier file of that name stands as it was.
  bool earlier_kept = false;
  int photo_count = 0;  // photographs the run was given
  int marker_count = 0;
  // Photographs with a usable position taken outside the dates asked for.
  int outside_dates = 0;
  std::vector<SkippedPhoto> skipped;
  // The last photograph of the list as read (SweepResult).
  std::optional<PhotoListing> last_listing;
  PhotoPosition last_position;
  // The message to show (empty after a cancel, and for a GPX file written with
  // nothing skipped): the result line, then a line on the skipped photographs
  // and one on the earlier file kept, if any.
  std::string message;
};

// "N photographs could not be read and were left out: a.jpg (File not found),
// ..." naming the first three unreadable ones, then "N photographs have no
// usable position and were left out: b.jpg (no GPS fix: 0° 0°), ..." on a
// line of its own, then "N folders were left out: ..." likewise; empty when
// nothing was skipped. Names are shown names
// (ShownName).
std::string SkippedPhotosLine(const std::vector<SkippedPhoto>& skipped);

// What every writer does once its sweep is over. A file that holds no marker
// is never written, so a run that could read no photograph (permissions, a
// lost network share) or found no position leaves an earlier file as it was:
// then `file` is discarded. Otherwise `tail` is written and the file replaces
// the target. The message counts "No photograph could be read" only when
// every photograph was unreadable, and "No photograph with a position was
// taken within the dates" when the date range left every marker out
// (`outside_dates` of them). `written_line` is the message of a written
// file (may be empty), `cannot_line` the second line of the messages of a file
// not written
// ("Cannot create Google Map"). Throws FileError("Folder not found") when the
// folder has gone during the run, and any error of the final write.
void FinishOutput(const SweepResult& sweep, int photo_count, int outside_dates,
                  AtomicFile& file, std::string_view tail,
                  std::string_view written_line, std::string_view cannot_line,
                  OutputResult& result);

}  // namespace rideridu
