// --track FILE: GPS tracks read for a command, with what was read from each
// file and what could not be used said on stderr.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "geotag/track_reader.h"

namespace rideridu::cli {

// Adds --track FILE (repeatable) to `command` with `help`.
void AddTrackOption(CLI::App* command, std::vector<std::string>& files,
                    const std::string& help);

struct ReportedTrack {
  Track track;
  bool file_failed = false;  // a file could not be read at all
};

// Reads and merges `files`, naming each file's format and points ("Track
// trip.gpx: GPX, 1234 points") unless `quiet`, and every unusable point or
// file as an error line.
ReportedTrack ReadTracksReported(const std::vector<std::string>& files,
                                 bool quiet);

}  // namespace rideridu::cli
