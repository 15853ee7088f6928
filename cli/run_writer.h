// What every output command does: choose the photographs (several arguments,
// folders walked), run one writer over them with a progress line and Ctrl-C,
// and report its result or error, the line on what was written last.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "cli/output_options.h"
#include "output/output_result.h"
#include "output/writer_frame.h"

namespace rideridu::cli {

// Writes the output of `photos` to `file`.
using Writer = std::function<OutputResult(const PhotoSet& photos,
                                          const std::filesystem::path& file,
                                          const SweepControl& control)>;

// The line printed for a written file, given how the output is named
// ("Wrote Data.gpx with 12 waypoints").
using WrittenLine = std::function<std::string(const OutputResult& result,
                                              const std::string& output)>;

// Returns the exit status (cli/report.h); errors name the file or folder they
// concern. The file is `usual_name` in the photo folder unless
// options.output says otherwise ("-": standard output, the messages all on
// stderr). Ctrl-C stops the sweep, keeps any earlier file and ends the
// process by SIGINT.
int RunWriter(const SweepCommandOptions& options, const std::string& usual_name,
              const Writer& write, const WrittenLine& written_line);

}  // namespace rideridu::cli
