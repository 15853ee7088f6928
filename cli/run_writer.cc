// One writer over a folder's photographs, reported as every command does.
#include "cli/run_writer.h"

#include <stdexcept>

#include "cli/report.h"
#include "exif/errors.h"
#include "output/photo_files.h"

namespace rideridu::cli {

int RunWriter(const std::filesystem::path& folder, const std::string& file_name,
              const Writer& write, const WrittenLine& written_line) {
  PhotoSet photos{folder, {}};
  try {
    photos.paths = ListPhotoFiles(folder);
  } catch (const FileError& e) {
    return ReportError(e, folder);
  }
  try {
    const OutputResult result = write(photos, folder / file_name);
    return ReportOutput(
        result, folder,
        written_line ? written_line(result)
                     : result.message.substr(0, result.message.find('\n')));
  } catch (const std::runtime_error& e) {
    return ReportWriteError(e, folder, folder / file_name);
  }
}

}  // namespace rideridu::cli
