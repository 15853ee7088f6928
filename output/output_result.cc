// The rule that decides whether a writer's file replaces the earlier one, and
// the messages that tell the user what happened.
#include "output_result.h"

#include <system_error>

#include "base/file_error.h"
#include "photo_link.h"

namespace rideridu {

namespace {

// One line on the skipped photographs of one kind; empty when there are none.
std::string SkippedLine(const std::vector<SkippedPhoto>& skipped,
                        SkippedPhoto::Why why, const char* one,
                        const char* many) {
  // The limit holds for the names only, while the count runs on: five matches give three names, a
  // single ", ..." added at the fourth, and the number 5 in front.
  constexpr size_t kNamed = 3;
  size_t count = 0;
  std::string names;
  for (const SkippedPhoto& photo : skipped) {
    if (photo.why != why) continue;
    if (count < kNamed) {
      if (count > 0) names += ", ";
      names += ShownName(photo.file_name) + " (" + photo.error + ")";
    } else if (count == kNamed) {
      names += ", ...";
    }
    ++count;
  }
  if (count == 0) return "";
  return std::to_string(count) + (count == 1 ? one : many) + names;
}

}  // namespace

std::string SkippedPhotosLine(const std::vector<SkippedPhoto>& skipped) {
  std::string line =
      SkippedLine(skipped, SkippedPhoto::Why::kUnreadable,
                  " photograph could not be read and was left out: ",
                  " photographs could not be read and were left out: ");
  const std::string no_position =
      SkippedLine(skipped, SkippedPhoto::Why::kNoPosition,
                  " photograph has no usable position and was left out: ",
                  " photographs have no usable position and were left out: ");
  // The line feed depends on both sides having text, so a kind without photographs leaves no blank
  // line. The same test before the folders looks at everything joined so far.
  if (!line.empty() && !no_position.empty()) line += "\n";
  line += no_position;
  const std::string folders =
      SkippedLine(skipped, SkippedPhoto::Why::kFolder,
                  " folder was left out: ", " folders were left out: ");
  if (!line.empty() && !folders.empty()) line += "\n";
  return line + folders;
}

void FinishOutput(const SweepResult& sweep, int photo_count, int outside_dates,
                  AtomicFile& file, std::string_view tail,
                  std::string_view written_line, std::string_view cannot_line,
                  OutputResult& result) {
  // These fields are filled before any way out, so a cancelled run and one that ends in an
  // exception still carry their counts. The caller must have set result.path and result.file_name
  // already, since they are only read here.
  result.photo_count = photo_count;
  result.marker_count = sweep.marker_count;
  result.outside_dates = outside_dates;
  result.skipped = sweep.skipped;
  result.last_listing = sweep.last_listing;
  result.last_position = sweep.last_position;
  // A cancel is handled before the folder check and the messages, so stopping a run neither throws
  // for a missing folder nor reports on a half-finished sweep.
  if (sweep.cancelled) {
    file.Discard();
    result.cancelled = true;
    return;
  }
  std::error_code ec;
  // A bare file name has an empty parent path, for which "." is tested instead. With the
  // error_code a folder that cannot be examined also gives false, and so ends in the same
  // exception.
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
    // Set only after Commit() has returned: when the last write or the commit throws, the result
    // does not claim a written file.
    result.written = true;
    message = written_line;
  } else {
    file.Discard();
    size_t unreadable = 0;
    for (const SkippedPhoto& photo : sweep.skipped) {
      unreadable += photo.why == SkippedPhoto::Why::kUnreadable;
    }
    // Without the test for more than zero photographs, an empty run would compare 0 with 0 and
    // blame unreadable files.
    const bool none_readable =
        photo_count > 0 && unreadable == size_t(photo_count);
    // The first reason that fits wins. With four photographs, three unreadable and one outside the
    // dates, 3 is not 4, so the message is the one about the dates; the three unreadable ones
    // still appear in the skipped line below.
    message = none_readable ? "  No photograph could be read\n"
              : outside_dates > 0
                  ? "  No photograph with a position was taken within the "
                    "dates\n"
                  : "  No GPS data present\n";
    message += cannot_line;
  }
  const std::string skipped_line = SkippedPhotosLine(result.skipped);
  if (!skipped_line.empty()) {
    // The message can be empty here, because a written file may come with an empty written_line;
    // the skipped line then stands first without a line feed before it.
    if (!message.empty()) message += "\n";
    message += skipped_line;
  }
  // By now the run's own file has been discarded, so whatever exists at the path was not put there
  // by this run's commit.
  if (!result.written && std::filesystem::exists(result.path, ec)) {
    result.earlier_kept = true;
    message += "\nThe earlier file \"" + result.file_name + "\" was kept.";
  }
  result.message = message;
}

}  // namespace rideridu
