// --summary: what a run did as one JSON object, for scripts.
#pragma once

#include <string>

#include "output/output_result.h"

namespace rideridu::cli {

// {"photos", "with_position", "placed", "outside_dates", "unreadable",
//  "left_out": {reason: [path, ...]}, "written", "output", "seconds"}; paths
// relative to the photo folder, shown as they are (ShownName).
std::string RunSummaryJson(const OutputResult& result,
                           const std::string& output, double seconds);

// Writes the summary to `where` ("-": standard output). Returns false after
// naming the file that could not be written.
bool WriteRunSummary(const std::string& where, const std::string& json);

}  // namespace rideridu::cli
