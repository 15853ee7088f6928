// What a page or GPX writer reports back to the window or the command line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "marker_sweep.h"

namespace rideridu {

struct OutputResult {
  std::string file_name;       // bare name, e.g. "GoogleSatelliteMap.htm"
  std::filesystem::path path;  // folder / file_name
  bool written =
      false;  // the file is there now (false when no marker or cancelled)
  bool cancelled =
      false;  // nothing was written and an earlier file is untouched
  int marker_count = 0;
  std::vector<SkippedPhoto> skipped;
  // The message to show (empty after a cancel, and for a GPX file with nothing
  // skipped): the result line, then a line on the skipped photographs if any.
  std::string message;
};

// "N photographs could not be read and were left out: a.jpg (File not found),
// ..." naming the first three; empty when nothing was skipped.
std::string SkippedPhotosLine(const std::vector<SkippedPhoto>& skipped);

}  // namespace rideridu
