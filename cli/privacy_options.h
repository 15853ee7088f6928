// The options of a map made to be shared: --hide-zone, --hide-zones,
// --coarsen, --no-names, --no-times and --no-camera.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "output/privacy.h"

namespace rideridu::cli {

// "LAT,LON,RADIUS_M" ("48.137,11.575,300"): a zone; none for anything else.
std::optional<PrivacyZone> ParsePrivacyZone(std::string_view text);

// Reads a file of zones, one "LAT,LON,RADIUS_M" a line (blank lines and
// lines starting with # are skipped). Throws std::runtime_error naming the
// file and line of anything else.
std::vector<PrivacyZone> ReadPrivacyZones(const std::string& file);

void AddPrivacyOptions(CLI::App* command, PrivacyOptions& options);

}  // namespace rideridu::cli
