// Reading the tracks a command was given.
#include "cli/track_option.h"

#include <filesystem>
#include <iostream>

#include "cli/report.h"
#include "cli/terminal_text.h"
#include "exif/text_encoding.h"
#include "geotag/track_input.h"

namespace rideridu::cli {

// Declares the repeatable option, then reads the files it collected and says on stderr how that
// went. CLI11 fills `files` while parsing, so the vector must outlive the parse, and the reading
// comes after it.
void AddTrackOption(CLI::App* command, std::vector<std::string>& files,
                    const std::string& help) {
  // Each --track takes one value, so in "--track a.gpx photos" the word photos is left for the
  // other arguments.
  command->add_option("--track", files, help)
      ->type_name("FILE")
      ->allow_extra_args(false);
}

ReportedTrack ReadTracksReported(const std::vector<std::string>& files,
                                 bool quiet) {
  ReportedTrack result;
  result.track = ReadTracks(
      std::vector<std::filesystem::path>(files.begin(), files.end()));
  const Track& track = result.track;
  // An empty `where` means the problem concerns the whole file; only that sets file_failed, while
  // a bad point is just reported.
  for (const TrackProblem& problem : track.problems) {
    ReportError(problem.where.empty() ? problem.reason
                                      : problem.where + ": " + problem.reason,
                problem.file);
    if (problem.where.empty()) result.file_failed = true;
  }
  // Quiet drops the summaries below, not the errors above.
  if (quiet) return result;
  for (const TrackFileSummary& file : track.files) {
    std::cerr << "Track " << TerminalText(ToUtf8(file.file)) << ": "
              << (file.format.empty() ? "not read" : file.format) << ", "
              << file.points << " points";
    if (file.problems > 0) {
      std::cerr << ", " << file.problems << " left out";
      // `problems` counts them all, but only the first kKeptProblems are named.
      if (file.problems > TrackSink::kKeptProblems) {
        std::cerr << " (the first " << TrackSink::kKeptProblems << " named)";
      }
    }
    std::cerr << "\n";
  }
  if (track.duplicates + track.conflicts > 0) {
    std::cerr << "Merged: " << track.duplicates << " repeated points and "
              << track.conflicts
              << " points at a time already taken were dropped\n";
  }
  return result;
}

}  // namespace rideridu::cli
