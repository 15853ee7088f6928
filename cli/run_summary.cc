// The JSON summary of an output command's run.
#include "cli/run_summary.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "base/atomic_file.h"
#include "base/file_error.h"
#include "cli/report.h"
#include "exif/text_encoding.h"
#include "sweep/shown_name.h"

namespace rideridu::cli {

// Turns a run's result into JSON text, then prints that text or saves it to a file. The two steps
// share no state. A failed save is reported here and reaches the caller as false.
std::string RunSummaryJson(const OutputResult& result,
                           const std::string& output, double seconds) {
  // Starts as an object so that a run with nothing skipped gives {} and not null.
  nlohmann::json left_out = nlohmann::json::object();
  int unreadable = 0;
  int no_position = 0;
  for (const SkippedPhoto& photo : result.skipped) {
    if (photo.why == SkippedPhoto::Why::kNoPosition) {
      ++no_position;
    } else {
      ++unreadable;
    }
    // A new reason starts as null, which push_back turns into an array.
    left_out[ToUtf8(ReasonKey(photo.error))].push_back(
        ShownName(photo.file_name));
  }
  // With 10 markers, 3 photographs outside the dates and 2 in no_position, with_position is 15,
  // even when nothing was written and placed is 0. Seconds are cut to milliseconds, not rounded:
  // 1.2349 gives 1.234.
  const nlohmann::json summary = {
      {"photos", result.photo_count},
      // Placed, outside the dates, or with a position that cannot be used.
      {"with_position",
       result.marker_count + result.outside_dates + no_position},
      {"placed", result.written ? result.marker_count : 0},
      {"outside_dates", result.outside_dates},
      {"unreadable", unreadable},
      {"left_out", left_out},
      {"written", result.written},
      {"output", result.written ? nlohmann::json(ShownName(output))
                                : nlohmann::json(nullptr)},
      {"seconds",
       static_cast<double>(static_cast<long>(seconds * 1000)) / 1000},
  };
  return summary.dump(2) + "\n";
}

bool WriteRunSummary(const std::string& where, const std::string& json) {
  if (where == "-") {
    std::cout << json;
    return true;
  }
  try {
    AtomicFile file(where);
    file.Write(json);
    file.Commit();
  } catch (const FileError& e) {
    ReportError(e, where);
    return false;
  }
  return true;
}

}  // namespace rideridu::cli
