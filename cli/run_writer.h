// What every output command does: list the folder's photographs as the window
// does, run one writer over them, and report its result or error.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "exif/photo_position.h"
#include "exif/photo_reader.h"
#include "output/output_result.h"

namespace rideridu::cli {

using Writer = std::function<OutputResult(
    const std::filesystem::path& folder, const std::vector<std::string>& files,
    PhotoReader& reader, PhotoPosition& position)>;

// The line printed for a written file; by default the first line of the
// writer's message ('A file "..." has been created ...').
using WrittenLine = std::function<std::string(const OutputResult& result)>;

// Returns the exit status (cli/report.h); errors name the file or folder they
// concern (`file_name` is the writer's file in `folder`).
int RunWriter(const std::filesystem::path& folder, const std::string& file_name,
              const Writer& write, const WrittenLine& written_line = {});

}  // namespace rideridu::cli
