// What every output command does: walk the photo folder (or its tree), run one
// writer over the photographs with a progress line and Ctrl-C, and report its
// result or error.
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

// The line printed for a written file; by default the first line of the
// writer's message ('A file "..." has been created ...').
using WrittenLine = std::function<std::string(const OutputResult& result)>;

// Returns the exit status (cli/report.h); errors name the file or folder they
// concern. The file is `usual_name` in the photo folder unless
// options.output says otherwise. Every entry left out is named on stderr.
// Ctrl-C stops the sweep, keeps any earlier file and ends the process by
// SIGINT.
int RunWriter(const SweepCommandOptions& options, const std::string& usual_name,
              const Writer& write, const WrittenLine& written_line = {});

}  // namespace rideridu::cli
