// The options and help texts that every output command shares: the photo
// folder, the marker icon, and the footer on what is written and the exit
// statuses.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "output/date_range.h"
#include "output/library_walk.h"

namespace rideridu::cli {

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
