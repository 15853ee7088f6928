// The options and help texts that every output command shares: the photo
// folder and its tree, the order, the reading threads, where the file goes,
// the marker icon, and the footer on what is written and the exit statuses.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "output/date_range.h"
#include "sweep/library_walk.h"
#include "output/writer_frame.h"

namespace rideridu::cli {

// The choices of an output command that are not its format's own.
struct SweepCommandOptions {
  std::string folder = ".";
  WalkOptions walk;
  std::string order = "name";
  int jobs = 0;  // 0: the read pool's default
  bool quiet = false;
  std::string output;  // empty: the usual name in `folder`
  bool keep_zero = false;
  DateRange dates;

  FrameOptions frame() const;
};

// DIR, --keep-zero, --from, --to, --recursive, --follow-links, --max-depth,
// --order, --jobs, --quiet and --output.
void AddSweepOptions(CLI::App* command, SweepCommandOptions& options);

// Footer for the commands that need no key.
std::string OutputFooter();
// The same for the commands that need a stored key (exit status 2).
std::string KeyedOutputFooter();

void AddFolderOption(CLI::App* command, std::string& folder);
void AddMarkerOption(CLI::App* command, int& marker);
// --from DATE and --to DATE (YYYY, YYYY-MM or YYYY-MM-DD, both ends included).
void AddDateRangeOptions(CLI::App* command, DateRange& range);
// --keep-zero: write photographs at exactly 0° 0° too.
void AddKeepZeroOption(CLI::App* command, bool& keep_zero);

// --recursive (-r), --follow-links and --max-depth N.
void AddTreeOptions(CLI::App* command, WalkOptions& walk);

}  // namespace rideridu::cli
