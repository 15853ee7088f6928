// `rideridu-cli geotag`: places photographs from GPS tracks and, with
// --write, records the positions in XMP sidecars (with a journal to undo).
#pragma once

#include <CLI/CLI.hpp>

namespace rideridu::cli {

void AddGeotagCommand(CLI::App& app);

}  // namespace rideridu::cli
