// The output commands (`google`, `bing`, `openmap`, `gpx`, `kml`, `geojson`):
// one command a row of the output table, run over a folder's photographs.
#pragma once

#include <CLI/CLI.hpp>

#include "output/output_kinds.h"

namespace rideridu::cli {

// The command of `kind`, with the sweep's options and the choices the kind
// takes.
void AddOutputCommand(CLI::App& app, const OutputKind& kind);
// Every kind's command, in the table's order.
void AddOutputCommands(CLI::App& app);

}  // namespace rideridu::cli
