// What every output command does: list the folder's photographs as the window
// does, run one writer over them, and report its result or error.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "output/output_result.h"
#include "output/writer_frame.h"

namespace rideridu::cli {

// Writes the output of `photos` to `file`.
using Writer = std::function<OutputResult(const PhotoSet& photos,
                                          const std::filesystem::path& file)>;

// The line printed for a written file; by default the first line of the
// writer's message ('A file "..." has been created ...').
using WrittenLine = std::function<std::string(const OutputResult& result)>;

// Returns the exit status (cli/report.h); errors name the file or folder they
// concern (`file_name` is the writer's file in `folder`).
int RunWriter(const std::filesystem::path& folder, const std::string& file_name,
              const Writer& write, const WrittenLine& written_line = {});

}  // namespace rideridu::cli
