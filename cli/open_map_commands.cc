// The Open map page, the KML file and the GeoJSON file from the command line:
// list the folder's photographs as the window does, run the writer, print its
// message. Exit 0 when done, 1 on an error.
#include "cli/open_map_commands.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "exif/errors.h"
#include "exif/photo_reader.h"
#include "exif/text_encoding.h"
#include "output/geojson_file.h"
#include "output/kml_file.h"
#include "output/open_map_page.h"
#include "output/photo_files.h"

namespace rideridu::cli {
namespace {

namespace fs = std::filesystem;

struct Options {
  std::string folder = ".";
  int marker = 0;
  bool path = false;
  std::string order = "name";
  std::string tiles;
  std::string attribution;
};

using Writer = std::function<OutputResult(
    const fs::path& folder, const std::vector<std::string>& files,
    PhotoReader& reader, PhotoPosition& position)>;

// Lists the folder, runs the writer and prints its message; errors name the
// file they concern.
int RunWriter(const fs::path& folder, const std::string& file_name,
              const Writer& write) {
  std::vector<std::string> files;
  try {
    files = ListPhotoFiles(folder);
  } catch (const FileError& e) {
    std::cerr << "rideridu-cli: " << ToUtf8(folder.string()) << ": "
              << ToUtf8(e.what()) << "\n";
    return 1;
  }
  PhotoReader reader;
  PhotoPosition position;
  try {
    const OutputResult result = write(folder, files, reader, position);
    std::cout << ToUtf8(result.message) << "\n";
  } catch (const std::runtime_error& e) {
    std::cerr << "rideridu-cli: " << ToUtf8((folder / file_name).string())
              << ": " << ToUtf8(e.what()) << "\n";
    return 1;
  }
  return 0;
}

void AddFolder(CLI::App* command, Options& options) {
  command->add_option("DIR", options.folder,
                      "Folder of the photographs (*.jpg and *.jpeg, any case); "
                      "default: the current folder");
}

void AddOpenMap(CLI::App& app) {
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand(
      "openmap",
      "Write OpenMap.htm, a map page that needs no key, with each photo in "
      "its marker's popup");
  AddFolder(command, *options);
  command
      ->add_option(
          "--marker", options->marker,
          "Marker icon: 0 red dot, 1 blue dot, 2 green dot, 3 yellow "
          "dot, 4-7 pins in the same colours, 8 white dot, 9 black dot, "
          "10 white pin, 11 black pin")
      ->check(CLI::Range(0, 11));
  command->add_flag("--path", options->path,
                    "Join the photographs with a path in marker order");
  command
      ->add_option("--order", options->order,
                   "Marker order: name (file name, as the other pages) or "
                   "time (date-time taken; photographs without one come last "
                   "in file-name order)")
      ->check(CLI::IsMember({"name", "time"}));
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
  tiles->needs(command->get_option("--attribution"));
  command->callback([options] {
    MapPageOptions page;
    page.marker_type = options->marker;
    page.show_path = options->path;
    page.order_by_time = options->order == "time";
    page.tile_url = options->tiles;
    page.tile_attribution = options->attribution;
    throw CLI::RuntimeError(RunWriter(
        options->folder, kOpenMapFileName,
        [&page](const fs::path& folder, const std::vector<std::string>& files,
                PhotoReader& reader, PhotoPosition& position) {
          return OpenMapSelect(folder, files, page, reader, position);
        }));
  });
}

void AddKml(CLI::App& app) {
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand(
      "kml", "Write Photos.kml (for Google Earth) of a folder's photographs");
  AddFolder(command, *options);
  command->add_flag("--path", options->path,
                    "Join the photographs with a path in file-name order");
  command->callback([options] {
    throw CLI::RuntimeError(RunWriter(
        options->folder, kKmlFileName,
        [&options](const fs::path& folder,
                   const std::vector<std::string>& files, PhotoReader& reader,
                   PhotoPosition& position) {
          return WriteKmlFile(folder, files, options->path, reader, position);
        }));
  });
}

void AddGeoJson(CLI::App& app) {
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand(
      "geojson", "Write Photos.geojson (RFC 7946) of a folder's photographs");
  AddFolder(command, *options);
  command->callback([options] {
    throw CLI::RuntimeError(RunWriter(
        options->folder, kGeoJsonFileName,
        [](const fs::path& folder, const std::vector<std::string>& files,
           PhotoReader& reader, PhotoPosition& position) {
          return WriteGeoJsonFile(folder, files, reader, position);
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
