// The output commands: list the folder's photographs as the window does, read
// the key an output needs, run the kind's writer, report its result
// (cli/report.h has the exit statuses).
#include "cli/output_commands.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "base/file_error.h"
#include "cli/output_options.h"
#include "cli/privacy_options.h"
#include "cli/program_folder.h"
#include "cli/report.h"
#include "cli/run_writer.h"
#include "cli/terminal_text.h"
#include "cli/track_option.h"
#include "exif/text_encoding.h"
#include "output/map_keys.h"
#include "output/marker_icons.h"
#include "output/open_map_page.h"
#include "sweep/shown_name.h"

namespace rideridu::cli {
namespace {

namespace fs = std::filesystem;

// Builds one subcommand for each row of the output table and runs it. AddOutputCommand binds the
// options a kind takes to a shared CommandOptions, whose callback passes a copy to RunOutput once
// parsing is done. RunOutput completes that copy in steps that can each end the command early: the
// key, the clash of two outputs on standard output, the tracks. Only then does RunWriter get the
// kind's writer. The resulting status is thrown as CLI::RuntimeError, which main turns into the
// exit status.
struct CommandOptions {
  SweepCommandOptions sweep;
  std::string program_folder;  // empty: the executable's and the user's
  OutputOptions output;
  std::vector<std::string> tracks;  // --track
  PrivacyOptions privacy;
};

// Reads the kind's key into `options`; the exit status when there is none.
std::optional<int> ReadKindKey(const OutputKind& kind,
                               const std::string& program_folder,
                               OutputOptions& options) {
  // An empty result ends the command with the general failure status, while a key file that was
  // read but holds no key gets kExitNoKey further down.
  const std::optional<fs::path> key_folder = KeyFolder(program_folder);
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
              << ShownName(key_file.string())
              << ".\nStore one with: rideridu-cli key " << kind.command;
    // The suggested command repeats --program-folder when one was given, so that the key gets
    // stored in the folder this command will look in.
    if (!program_folder.empty()) {
      std::cerr << " --program-folder " << ShownName(program_folder);
    }
    std::cerr << "\n(it asks for the key, which then stands neither in the "
                 "shell history nor in the process list)\n"
                 "The Open map needs no key: rideridu-cli openmap\n";
    return kExitNoKey;
  }
  options.key = *key;
  // The pins come from ProgramFolder and not from the key folder found above, because by default
  // the two differ: keys are in the user's configuration folder, pins/ beside the program.
  options.pins_url_prefix =
      PinsUrlPrefix(ProgramFolder(program_folder).string());
  // No status means that the key is in place and the caller carries on.
  return std::nullopt;
}

// Takes the options by value, so the key, frame and track set below go into this run's copy and
// leave the fields bound to the parser as they were.
int RunOutput(const OutputKind& kind, CommandOptions options) {
  if (kind.needs_key()) {
    if (const std::optional<int> status =
            ReadKindKey(kind, options.program_folder, options.output)) {
      return *status;
    }
  }
  // frame() covers only the sweep's choices, so privacy has to be added after this assignment,
  // which replaces the whole frame.
  options.output.frame = options.sweep.frame();
  options.output.frame.privacy = options.privacy;
  // Both the file and the JSON summary would be written to the same stream, and a reader could not
  // tell them apart.
  if (options.sweep.output == "-" && options.sweep.summary == "-") {
    std::cerr << "rideridu-cli " << kind.command
              << ": -o - and --summary - cannot share standard output.\n";
    return kExitUsage;
  }
  if (!options.tracks.empty()) {
    // A track asked for and not read would leave a map without its route:
    // nothing is written then.
    ReportedTrack reported =
        ReadTracksReported(options.tracks, options.sweep.quiet > 0);
    // A file that failed stops the command even when other tracks gave points; the check below
    // handles files that were read but hold no point.
    if (reported.file_failed) return kExitFailed;
    if (reported.track.points.empty()) {
      std::cerr << "rideridu-cli: no usable track point\n";
      return kExitFailed;
    }
    options.output.track = std::make_shared<const TrackPoints>(
        std::move(reported.track.points));
  }
  // Every output says how many photographs it holds, GPX as waypoints.
  const std::string counted =
      kind.counted.empty() ? "photo" : std::string(kind.counted);
  // The line takes an "s" unless the count is exactly 1: with "photo", 1 gives "1 photo" and 3
  // gives "3 photos". It holds counted by reference, so counted must live until RunWriter is done.
  const WrittenLine written_line = [&counted](const OutputResult& result,
                                              const std::string& output) {
    return "Wrote " + ShownName(output) + " with " +
           GroupedNumber(static_cast<size_t>(result.marker_count)) + " " +
           counted + (result.marker_count == 1 ? "" : "s");
  };
  return RunWriter(
      options.sweep, kind.file_name(options.output.style),
      [&](const PhotoSet& photos, const fs::path& file,
          const SweepControl& control) {
        return kind.write(photos, file, options.output, control);
      },
      written_line);
}

// Joins one entry for each style as "number name (writes file)", separated by commas. The number
// is both the value --style takes and the index into style_names.
std::string StylesHelp(const OutputKind& kind) {
  std::string styles;
  for (int style = 0; style < kind.style_count(); ++style) {
    if (style > 0) styles += ", ";
    styles += std::to_string(style) + " " +
              std::string(kind.style_names[static_cast<size_t>(style)]) +
              " (writes " + kind.file_name(style) + ")";
  }
  return styles;
}

// Binds the background map's address and credit line. Each option needs the other, so a custom map
// cannot be asked for without its credit, nor a credit given without a map.
void AddOpenMapOptions(CLI::App* command, OutputOptions& options) {
  auto* tiles =
      command
          ->add_option("--tiles", options.tile_url,
                       "Your own background map instead of the built-in "
                       "list: a tile address with {z}, {x} and {y}, e.g. "
                       "https://tiles.example.org/{z}/{x}/{y}.png")
          ->check(
              [](const std::string& url) { return TileTemplateProblem(url); });
  auto* attribution =
      command
          ->add_option(
              "--attribution", options.tile_attribution,
              "The credit line your tile provider asks for (plain text)")
          ->needs(tiles);
  tiles->needs(attribution);
}

}  // namespace

// The callback keeps a reference to kind, so the row must outlive the parse; a temporary
// OutputKind would not do. Rows are also compared by address below, so a copy of kGpxData would
// not be offered standard output.
void AddOutputCommand(CLI::App& app, const OutputKind& kind) {
  auto options = std::make_shared<CommandOptions>();
  CLI::App* command =
      app.add_subcommand(std::string(kind.command), std::string(kind.summary));
  // Text outputs can go to standard output; a page needs its folder.
  const bool to_stdout =
      &kind == &kGpxData || &kind == &kKmlFile || &kind == &kGeoJsonFile;
  AddSweepOptions(command, options->sweep, to_stdout);
  command->add_option("--program-folder", options->program_folder,
                      "Folder holding the key files and pins/; default: the "
                      "keys in ~/.config/rideridu ($XDG_CONFIG_HOME), pins/ "
                      "beside this program");
  command->footer(kind.needs_key() ? KeyedOutputFooter() : OutputFooter());
  if (kind.style_count() > 1) {
    // The range keeps the number within the kind's styles, 0 to 2 for three of them, which
    // file_name and the writer then rely on.
    command->add_option("--style", options->output.style, StylesHelp(kind))
        ->check(CLI::Range(0, kind.style_count() - 1));
  }
  // An option the kind does not take is not registered: giving it is a usage error, and its field
  // keeps the default.
  if (kind.takes(kChooseMarker)) {
    AddMarkerOption(command, options->output.marker_type);
  }
  if (kind.takes(kChoosePath)) {
    command->add_flag("--path", options->output.show_path,
                      "Join the photographs with a path in marker order");
  }
  if (kind.takes(kChooseTiles)) AddOpenMapOptions(command, options->output);
  if (kind.takes(kChooseTrack)) {
    AddTrackOption(command, options->tracks,
                   "A GPS track to go with the photographs (GPX, KML, NMEA, "
                   "Google location history or FIT; repeat for several, "
                   "merged): GPX writes it as a trk, the maps, KML and GeoJSON draw it "
                   "as lines that break at gaps of over 30 minutes");
  }
  if (kind.takes(kChooseThumbnails)) {
    command->add_flag(
        "--embed-thumbnails", options->output.embed_thumbnails,
        "Put the thumbnails inside the page, so that OpenMap.htm can be sent "
        "alone (the photos it opens stay beside it); a warning names the size "
        "above 50 MB");
  }
  AddPrivacyOptions(command, options->privacy);
  command->callback(
      [&kind, options] { throw CLI::RuntimeError(RunOutput(kind, *options)); });
}

void AddOutputCommands(CLI::App& app) {
  for (const OutputKind* kind : OutputKinds()) AddOutputCommand(app, *kind);
}

}  // namespace rideridu::cli
