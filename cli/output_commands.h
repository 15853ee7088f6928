// `rideridu-cli gpx`, `google` and `bing`: the writers of the window's buttons,
// run over a folder's photographs.
#pragma once

#include <CLI/CLI.hpp>

namespace rideridu::cli {

void AddOutputCommands(CLI::App& app);

}  // namespace rideridu::cli
