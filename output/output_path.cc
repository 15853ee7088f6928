// The output file's place.
#include "output/output_path.h"

#include <system_error>

namespace rideridu {

std::filesystem::path OutputFilePath(const std::filesystem::path& photo_folder,
                                     const std::filesystem::path& output,
                                     std::string_view usual_name) {
  if (output.empty()) return photo_folder / usual_name;
  std::error_code ec;
  // The error_code overload makes a path that cannot be examined count as no folder instead of
  // throwing, so a new name such as "trip.htm" falls through and is returned unchanged.
  if (!output.has_filename() || std::filesystem::is_directory(output, ec))
    return output / usual_name;
  return output;
}

}  // namespace rideridu
