// The output commands: list the folder's photographs as the window does, run
// the writer, report its result (cli/report.h has the exit statuses).
#include "cli/output_commands.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "cli/output_options.h"
#include "cli/program_folder.h"
#include "cli/report.h"
#include "cli/run_writer.h"
#include "cli/terminal_text.h"
#include "base/file_error.h"
#include "exif/text_encoding.h"
#include "output/gpx_file.h"
#include "output/map_keys.h"
#include "output/marker_icons.h"
#include "output/page_kind.h"

namespace rideridu::cli {
namespace {

namespace fs = std::filesystem;

struct OutputOptions {
  SweepCommandOptions sweep;
  std::string program_folder;  // empty: the executable's and the user's
  int style = 0;
  int marker = 0;
  bool path = false;
};

int RunGpx(const OutputOptions& options) {
  return RunWriter(
      options.sweep, kGpxFileName,
      [](const PhotoSet& photos, const fs::path& file,
         const FrameOptions& frame, const SweepControl& control) {
        return WriteGpxFile(photos, file, frame, control);
      },
      [](const OutputResult& result) {
        return "Wrote " + result.path.string() + " with " +
               std::to_string(result.marker_count) +
               (result.marker_count == 1 ? " waypoint" : " waypoints");
      });
}

int RunMapPage(const PageKind& kind, const OutputOptions& options) {
  const fs::path program_folder = ProgramFolder(options.program_folder);
  const std::optional<fs::path> key_folder = KeyFolder(options.program_folder);
  if (!key_folder) return kExitFailed;
  const fs::path key_file = *key_folder / kind.key_file_name;
  std::optional<std::string> key;
  try {
    key = ReadKey(key_file);
  } catch (const FileError& e) {
    return ReportError(e, key_file);
  }
  if (!key) {
    std::cerr << "No " << kind.name << " Maps key is stored in "
              << TerminalText(ToUtf8(key_file.string()))
              << ".\nStore one with: rideridu-cli key " << kind.command;
    if (!options.program_folder.empty()) {
      std::cerr << " --program-folder "
                << TerminalText(ToUtf8(options.program_folder));
    }
    std::cerr << "\n(it asks for the key, which then stands neither in the "
                 "shell history nor in the process list)\n"
                 "The Open map needs no key: rideridu-cli openmap\n";
    return kExitNoKey;
  }
  MapPageOptions page;
  page.style = options.style;
  page.marker_type = options.marker;
  page.show_path = options.path;
  page.key = *key;
  page.pins_url_prefix = PinsUrlPrefix(program_folder.string());
  return RunWriter(options.sweep, kind.file_name(options.style),
                   [&](const PhotoSet& photos, const fs::path& file,
                       const FrameOptions& frame, const SweepControl& control) {
                     return kind.write(photos, file, page, frame, control);
                   });
}

void AddFolderOptions(CLI::App* command, OutputOptions& options) {
  AddSweepOptions(command, options.sweep);
  command->add_option("--program-folder", options.program_folder,
                      "Folder holding the key files and pins/; default: the "
                      "keys in ~/.config/rideridu ($XDG_CONFIG_HOME), pins/ "
                      "beside this program");
}

void AddMapCommand(CLI::App& app, const PageKind& kind) {
  auto options = std::make_shared<OutputOptions>();
  CLI::App* command = app.add_subcommand(
      std::string(kind.command), "Write the " + std::string(kind.name) +
                                     " map page of a folder's photographs");
  AddFolderOptions(command, *options);
  std::string styles;
  for (int style = 0; style < kind.style_count(); ++style) {
    if (style > 0) styles += ", ";
    styles += std::to_string(style) + " " +
              std::string(kind.style_names[static_cast<size_t>(style)]);
  }
  command->add_option("--style", options->style, styles)
      ->check(CLI::Range(0, kind.style_count() - 1));
  AddMarkerOption(command, options->marker);
  command->add_flag("--path", options->path,
                    "Join the photographs with a path in list order");
  command->footer(KeyedOutputFooter());
  command->callback([&kind, options] {
    throw CLI::RuntimeError(RunMapPage(kind, *options));
  });
}

}  // namespace

void AddOutputCommands(CLI::App& app) {
  auto gpx_options = std::make_shared<OutputOptions>();
  CLI::App* gpx = app.add_subcommand(
      "gpx", "Write the positions of a folder's photographs to Data.gpx there");
  AddFolderOptions(gpx, *gpx_options);
  gpx->footer(OutputFooter());
  gpx->callback(
      [gpx_options] { throw CLI::RuntimeError(RunGpx(*gpx_options)); });

  // The Open map has commands of its own (open_map_commands.cc).
  for (const PageKind* kind : PageKinds()) {
    if (kind->needs_key()) AddMapCommand(app, *kind);
  }
}

}  // namespace rideridu::cli
