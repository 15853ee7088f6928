// One writer over the chosen photographs, reported as every command does.
#include "cli/run_writer.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "base/file_error.h"
#include "base/file_error_at.h"
#include "cli/interrupt.h"
#include "cli/output_sink.h"
#include "cli/photo_arguments.h"
#include "cli/progress_line.h"
#include "cli/report.h"
#include "cli/run_summary.h"

namespace rideridu::cli {

// Takes one command from its arguments to its exit status: choose the photographs, set up the
// sink, run the writer on the sink's file, deliver, report, then write the summary. One interrupt
// flag is shared by the choosing and the writing, and is looked at between steps. An error in
// choosing, writing or delivering returns at once, so no summary is written for it.
int RunWriter(const SweepCommandOptions& options, const std::string& usual_name,
              const Writer& write, const WrittenLine& written_line) {
  const auto start = std::chrono::steady_clock::now();
  InterruptFlag interrupt;
  PhotoSet photos;
  try {
    photos = ChoosePhotos(options.photos, options.walk, interrupt.flag());
  } catch (const ArgumentError& e) {
    return ReportError(e, e.path);
  }
  if (interrupt.interrupted()) interrupt.Raise();
  // Optional so that it can be built inside the try and still outlive it; `file` below refers into
  // it.
  std::optional<OutputSink> sink;
  try {
    sink.emplace(photos.root, options.output, usual_name);
  } catch (const FileError& e) {
    return ReportError(e, options.output);
  }
  const std::filesystem::path& file = sink->file();
  OutputResult result;
  {
    // The inner block ends the progress line's life before the result is reported.
    ProgressLine progress(options.quiet > 0);
    SweepCounts counts;
    SweepControl control;
    control.cancel = interrupt.flag();
    control.counts = &counts;
    // Holds references to `progress` and `counts`, so the writer must not keep it past this block.
    // The two int arguments are ignored; the numbers come from `counts`.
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
  // Comes before Deliver, so a cancelled run does not deliver its output.
  if (result.cancelled) interrupt.Raise();
  if (result.written) {
    try {
      sink->Deliver();
    } catch (const FileError& e) {
      return ReportError(e, file);
    }
  }
  const std::string shown = sink->shown();
  int status = ReportOutput(
      result, written_line(result, shown),
      MessagesFor(options.quiet, options.verbose),
      sink->to_stdout() || options.summary == "-" ? std::cerr : std::cout);
  // Written after Deliver, so the time includes delivery. A failed summary replaces the status,
  // though the output itself stays delivered.
  if (!options.summary.empty()) {
    const std::chrono::duration<double> seconds =
        std::chrono::steady_clock::now() - start;
    if (!WriteRunSummary(options.summary,
                         RunSummaryJson(result, shown, seconds.count()))) {
      status = kExitFailed;
    }
  }
  // Ctrl-C after the last photograph: the file is whole and was reported.
  if (interrupt.interrupted()) interrupt.Raise();
  return status;
}

}  // namespace rideridu::cli
