// The line that tells the user which photographs a writer had to leave out.
#include "output_result.h"

namespace rideridu {

std::string SkippedPhotosLine(const std::vector<SkippedPhoto>& skipped) {
  if (skipped.empty()) return "";
  constexpr size_t kNamed = 3;
  std::string line = std::to_string(skipped.size()) +
                     (skipped.size() == 1 ? " photograph" : " photographs") +
                     " could not be read and " +
                     (skipped.size() == 1 ? "was" : "were") + " left out: ";
  for (size_t i = 0; i < skipped.size() && i < kNamed; ++i) {
    if (i > 0) line += ", ";
    line += skipped[i].file_name + " (" + skipped[i].error + ")";
  }
  if (skipped.size() > kNamed) line += ", ...";
  return line;
}

}  // namespace rideridu
