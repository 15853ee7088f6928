// One writer over a folder's photographs, reported as every command does.
#include "cli/run_writer.h"

#include <stdexcept>

#include "base/file_error.h"
#include "cli/interrupt.h"
#include "cli/progress_line.h"
#include "cli/report.h"
#include "output/output_path.h"

namespace rideridu::cli {

int RunWriter(const SweepCommandOptions& options, const std::string& usual_name,
              const Writer& write, const WrittenLine& written_line) {
  const std::filesystem::path folder = options.folder;
  InterruptFlag interrupt;
  PhotoSet photos;
  try {
    photos = WalkPhotoSet(folder, options.walk, interrupt.flag());
  } catch (const FileError& e) {
    return ReportError(e, folder);
  }
  if (interrupt.interrupted()) interrupt.Raise();
  const std::filesystem::path file =
      OutputFilePath(folder, options.output, usual_name);
  OutputResult result;
  {
    ProgressLine progress(options.quiet);
    SweepCounts counts;
    SweepControl control;
    control.cancel = interrupt.flag();
    control.counts = &counts;
    control.progress = [&progress, &counts](int, int) {
      progress.Update(counts.read, counts.with_position, counts.skipped);
      return true;
    };
    try {
      result = write(photos, file, control);
    } catch (const std::runtime_error& e) {
      progress.Clear();
      const std::filesystem::path file_folder = file.parent_path();
      return ReportWriteError(e, file_folder, file);
    }
  }
  if (result.cancelled) interrupt.Raise();
  const int status = ReportOutput(
      result, folder,
      written_line ? written_line(result)
                   : result.message.substr(0, result.message.find('\n')));
  // Ctrl-C after the last photograph: the file is whole and was reported.
  if (interrupt.interrupted()) interrupt.Raise();
  return status;
}

}  // namespace rideridu::cli
