// The Open map page, the KML file and the GeoJSON file from the command line:
// list the folder's photographs as the window does, run the writer, report its
// result (cli/report.h has the exit statuses).
#include "cli/open_map_commands.h"

#include <filesystem>
#include <memory>
#include <string>

#include "cli/output_options.h"
#include "cli/run_writer.h"
#include "output/geojson_file.h"
#include "output/kml_file.h"
#include "output/open_map_page.h"
#include "output/page_kind.h"

namespace rideridu::cli {
namespace {

namespace fs = std::filesystem;

// Registers three subcommands that each run one writer over the chosen photographs. Every Add
// function makes its own Options, binds the flags to the fields and captures the shared_ptr in the
// command's callback, which keeps the fields alive until the parse fills them after the function
// has returned. The callback passes RunWriter the sweep choices, the usual file name and a lambda
// around the format's writer. RunWriter's status leaves as a CLI::RuntimeError, success included,
// and main turns that into the exit status.
struct Options {
  SweepCommandOptions sweep;
  int marker = 0;
  bool path = false;
  std::string tiles;
  std::string attribution;
  bool embed_thumbnails = false;
};

void AddOpenMap(CLI::App& app) {
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand(
      std::string(kOpenPage.command),
      "Write OpenMap.htm, a map page that needs no key, with each photo's "
      "thumbnail in its marker's popup (in the folder OpenMap_files beside "
      "it), galleries of crowded places and a date filter");
  AddSweepOptions(command, options->sweep);
  command->footer(OutputFooter());
  AddMarkerOption(command, options->marker);
  command->add_flag("--path", options->path,
                    "Join the photographs with a path in marker order");
  // CLI11 reads an empty string from the check as acceptance and any other text as the error
  // message, so a template that TileTemplateProblem objects to ends as a usage error before the
  // callback runs.
  auto* tiles =
      command
          ->add_option("--tiles", options->tiles,
                       "Your own background map instead of the built-in "
                       "list: a tile address with {z}, {x} and {y}, e.g. "
                       "https://tiles.example.org/{z}/{x}/{y}.png")
          ->check(
              [](const std::string& url) { return TileTemplateProblem(url); });
  command
      ->add_option("--attribution", options->attribution,
                   "The credit line your tile provider asks for (plain text)")
      ->needs(tiles);
  // Together with the needs above, this makes either option without the other a usage error.
  // get_option throws for a name not yet added, so this line must stay below the one that adds
  // --attribution.
  tiles->needs(command->get_option("--attribution"));
  command->add_flag(
      "--embed-thumbnails", options->embed_thumbnails,
      "Put the thumbnails inside the page, so that OpenMap.htm can be sent "
      "alone (the photos it opens stay beside it); a warning names the size "
      "above 50 MB");
  command->callback([options] {
    // The page options are filled here and not at registration, when the fields still hold only
    // their defaults.
    MapPageOptions page;
    page.marker_type = options->marker;
    page.show_path = options->path;
    page.tile_url = options->tiles;
    page.tile_attribution = options->attribution;
    page.embed_thumbnails = options->embed_thumbnails;
    // The writer lambda refers to the local page, so it must not be kept or called after RunWriter
    // returns.
    throw CLI::RuntimeError(
        RunWriter(options->sweep, kOpenPage.file_name(0),
                  [&](const PhotoSet& photos, const fs::path& file,
                      const FrameOptions& frame, const SweepControl& control) {
                    return kOpenPage.write(photos, file, page, frame, control);
                  }));
  });
}

// Only the sweep and path fields are bound to options here; the map page's fields keep their
// defaults and are not read.
void AddKml(CLI::App& app) {
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand(
      "kml", "Write Photos.kml (for Google Earth) of a folder's photographs");
  AddSweepOptions(command, options->sweep);
  command->footer(OutputFooter());
  command->add_flag("--path", options->path,
                    "Join the photographs with a path in marker order");
  command->callback([options] {
    throw CLI::RuntimeError(RunWriter(
        options->sweep, kKmlFileName,
        [&options](const PhotoSet& photos, const fs::path& file,
                   const FrameOptions& frame, const SweepControl& control) {
          return WriteKmlFile(photos, file, options->path, frame, control);
        }));
  });
}

// Only the sweep choices apply, so the writer lambda needs no capture.
void AddGeoJson(CLI::App& app) {
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand(
      "geojson", "Write Photos.geojson (RFC 7946) of a folder's photographs");
  AddSweepOptions(command, options->sweep);
  command->footer(OutputFooter());
  command->callback([options] {
    throw CLI::RuntimeError(
        RunWriter(options->sweep, kGeoJsonFileName,
                  [](const PhotoSet& photos, const fs::path& file,
                     const FrameOptions& frame, const SweepControl& control) {
                    return WriteGeoJsonFile(photos, file, frame, control);
                  }));
  });
}

}  // namespace

void AddOpenMapCommands(CLI::App& app) {
  AddOpenMap(app);
  AddKml(app);
  AddGeoJson(app);
}

}  // namespace rideridu::cli
