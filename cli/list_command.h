// `rideridu-cli list`: the metadata listing and position of photographs.
#pragma once

#include <CLI/CLI.hpp>

namespace rideridu::cli {

void AddListCommand(CLI::App& app);

}  // namespace rideridu::cli
