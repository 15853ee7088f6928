// One writer over a folder's photographs, reported as every command does.
#include "cli/run_writer.h"

#include <iostream>
#include <stdexcept>

#include "base/file_error.h"
#include "base/file_error_at.h"
#include "cli/interrupt.h"
#include "cli/progress_line.h"
#include "cli/report.h"
#include "cli/terminal_text.h"
#include "exif/text_encoding.h"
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
      if (counts.stage_total > 0) {
        progress.UpdateStage("thumbnails", counts.stage_done,
                             counts.stage_total);
      } else {
        progress.Update(counts.read, counts.with_position, counts.skipped);
      }
      return true;
    };
    try {
      result = write(photos, file, control);
    } catch (const FileErrorAt& e) {
      // A thumbnail or its folder, not the page.
      progress.Clear();
      return ReportError(e, e.path());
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
  // Notes after a written file that had nothing skipped (photographs without
  // a thumbnail, a large page) would otherwise go unsaid.
  if (result.written && result.skipped.empty()) {
    std::string_view rest = result.message;
    for (size_t end = rest.find('\n'); end != std::string_view::npos;
         end = rest.find('\n')) {
      rest.remove_prefix(end + 1);
      std::cerr << TerminalText(ToUtf8(rest.substr(0, rest.find('\n'))))
                << "\n";
    }
  }
  // Ctrl-C after the last photograph: the file is whole and was reported.
  if (interrupt.interrupted()) interrupt.Raise();
  return status;
}

}  // namespace rideridu::cli
