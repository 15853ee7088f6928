// `rideridu-cli openmap`, `kml` and `geojson`: the outputs that need no key.
#pragma once

#include <CLI/CLI.hpp>

namespace rideridu::cli {

void AddOpenMapCommands(CLI::App& app);

}  // namespace rideridu::cli
