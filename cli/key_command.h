// `rideridu-cli key`: stores a Google or Bing Maps key, given as an argument or
// typed on standard input.
#pragma once

#include <CLI/CLI.hpp>

namespace rideridu::cli {

void AddKeyCommand(CLI::App& app);

}  // namespace rideridu::cli
