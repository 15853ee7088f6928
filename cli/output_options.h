// The options and help texts that every output command shares: the photos
// and folders and their trees, the order, the reading threads, where the file
// goes, how much is said, the marker icon, and the footer on what is written
// and the exit statuses.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "cli/photo_arguments.h"
#include "output/date_range.h"
#include "output/writer_frame.h"
#include "sweep/library_walk.h"

namespace rideridu::cli {

// The choices of an output command that are not its format's own.
struct SweepCommandOptions {
  PhotoChoice photos;
  WalkOptions walk;
  std::string order = "name";
  int jobs = 0;   // 0: the read pool's default
  int quiet = 0;  // -q 1, -qq 2
  bool verbose = false;
  std::string output;   // empty: the usual name in the photo folder; "-"
  std::string summary;  // --summary FILE, "-" for stdout; empty: none
  bool keep_zero = false;
  DateRange dates;

  FrameOptions frame() const;
};

// PHOTO_OR_FOLDER..., --ext, --exclude, --files-from, --keep-zero, --from,
// --to, --recursive, --follow-links, --max-depth, --order, --jobs, --quiet,
// --verbose, --summary and --output (`to_stdout`: whether "-o -" is offered).
void AddSweepOptions(CLI::App* command, SweepCommandOptions& options,
                     bool to_stdout);

// Footer for the commands that need no key.
std::string OutputFooter();
// The same for the commands that need a stored key (exit status 2).
std::string KeyedOutputFooter();

// What a PHOTO_OR_FOLDER argument may be.
std::string PhotoArgumentHelp();
// -q/-qq and --verbose.
void AddMessageOptions(CLI::App* command, int& quiet, bool& verbose);
void AddMarkerOption(CLI::App* command, int& marker);
// --from DATE and --to DATE (YYYY, YYYY-MM or YYYY-MM-DD, both ends included).
void AddDateRangeOptions(CLI::App* command, DateRange& range);
// --keep-zero: write photographs at exactly 0° 0° too.
void AddKeepZeroOption(CLI::App* command, bool& keep_zero);

// --recursive (-r), --follow-links and --max-depth N.
void AddTreeOptions(CLI::App* command, WalkOptions& walk);

}  // namespace rideridu::cli
