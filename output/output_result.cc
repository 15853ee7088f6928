// The rule that decides whether a writer's file replaces the earlier one, and
// the messages that tell the user what happened.
#include "output_result.h"

#include <system_error>

#include "exif/errors.h"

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

void FinishOutput(const SweepResult& sweep, int photo_count, AtomicFile& file,
                  std::string_view tail, std::string_view written_line,
                  std::string_view cannot_line, OutputResult& result) {
  result.photo_count = photo_count;
  result.marker_count = sweep.marker_count;
  result.skipped = sweep.skipped;
  if (sweep.cancelled) {
    file.Discard();
    result.cancelled = true;
    return;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(
          result.path.parent_path().empty() ? "." : result.path.parent_path(),
          ec)) {
    // Every photograph then failed as "File not found"; the folder is the
    // news, not the photographs.
    file.Discard();
    throw FileError("Folder not found");
  }
  std::string message;
  if (sweep.marker_count > 0) {
    file.Write(tail);
    file.Commit();
    result.written = true;
    message = written_line;
  } else {
    file.Discard();
    const bool none_readable =
        photo_count > 0 && sweep.skipped.size() == size_t(photo_count);
    message = std::string(none_readable ? "  No photograph could be read\n"
                                        : "  No GPS data present\n") +
              std::string(cannot_line);
  }
  const std::string skipped_line = SkippedPhotosLine(result.skipped);
  if (!skipped_line.empty()) {
    if (!message.empty()) message += "\n";
    message += skipped_line;
  }
  if (!result.written && std::filesystem::exists(result.path, ec)) {
    result.earlier_kept = true;
    message += "\nThe earlier file \"" + result.file_name + "\" was kept.";
  }
  result.message = message;
}

}  // namespace rideridu
