// The output commands: list the folder's photographs as the window does, run
// the writer, print its message. Exit 0 when done, 2 when a map key is missing,
// 1 on an error.
#include "cli/output_commands.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "exif/errors.h"
#include "exif/photo_reader.h"
#include "exif/text_encoding.h"
#include "output/bing_page.h"
#include "output/config_folder.h"
#include "output/google_page.h"
#include "output/gpx_file.h"
#include "output/map_keys.h"
#include "output/marker_icons.h"
#include "output/photo_files.h"

namespace rideridu::cli {
namespace {

namespace fs = std::filesystem;

enum class Provider { kGoogle, kBing };

struct OutputOptions {
  std::string folder = ".";
  std::string program_folder;  // empty: the executable's and the user's
  int style = 0;
  int marker = 0;
  bool path = false;
};

struct KeyOptions {
  std::string provider;
  std::string key;
  std::string program_folder;
};

// The executable's folder, where the build and the installation put pins/.
fs::path ProgramFolder(const std::string& given) {
  if (!given.empty()) return fs::absolute(given);
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

// The folder of the key files: the one given, or the user's configuration
// folder (made when missing, with an earlier install's keys copied in once).
// Nothing when that cannot be made; the error has been reported.
std::optional<fs::path> KeyFolder(const std::string& given) {
  if (!given.empty()) return fs::absolute(given);
  try {
    return PrepareUserConfigFolder(ProgramFolder(given));
  } catch (const FileError& e) {
    std::cerr << "rideridu-cli: " << ToUtf8(e.what()) << "\n";
    return std::nullopt;
  }
}

// Reports an error of the core with the file it concerns.
int Fail(const fs::path& concerning, const std::exception& e) {
  std::cerr << "rideridu-cli: " << ToUtf8(concerning.string()) << ": "
            << ToUtf8(e.what()) << "\n";
  return 1;
}

// The folder's photographs in the window's order; 1 with the error reported
// when the folder cannot be listed.
int ListPhotos(const fs::path& folder, std::vector<std::string>& files) {
  try {
    files = ListPhotoFiles(folder);
  } catch (const FileError& e) {
    return Fail(folder, e);
  }
  return 0;
}

int RunGpx(const OutputOptions& options) {
  const fs::path folder = options.folder;
  std::vector<std::string> files;
  if (int status = ListPhotos(folder, files); status != 0) return status;
  PhotoReader reader;
  PhotoPosition position;
  try {
    const OutputResult result = WriteGpxFile(folder, files, reader, position);
    std::cout << "Wrote " << ToUtf8(result.path.string()) << " with "
              << result.marker_count
              << (result.marker_count == 1 ? " waypoint" : " waypoints")
              << "\n";
    if (!result.message.empty()) std::cout << ToUtf8(result.message) << "\n";
  } catch (const std::runtime_error& e) {
    return Fail(folder / kGpxFileName, e);
  }
  return 0;
}

int RunMapPage(Provider provider, const OutputOptions& options) {
  const bool google = provider == Provider::kGoogle;
  const fs::path program_folder = ProgramFolder(options.program_folder);
  const std::optional<fs::path> key_folder = KeyFolder(options.program_folder);
  if (!key_folder) return 1;
  const fs::path key_file =
      google ? GoogleKeyFile(*key_folder) : BingKeyFile(*key_folder);
  std::optional<std::string> key;
  try {
    key = ReadKey(key_file);
  } catch (const FileError& e) {
    return Fail(key_file, e);
  }
  if (!key) {
    std::cerr << "No " << (google ? "Google" : "Bing")
              << " Maps key is stored in " << ToUtf8(key_file.string())
              << ".\nStore one with: rideridu-cli key "
              << (google ? "google" : "bing") << " KEY";
    if (!options.program_folder.empty()) {
      std::cerr << " --program-folder " << ToUtf8(options.program_folder);
    }
    std::cerr << "\n";
    return 2;
  }
  const fs::path folder = options.folder;
  std::vector<std::string> files;
  if (int status = ListPhotos(folder, files); status != 0) return status;
  MapPageOptions page;
  page.style = options.style;
  page.marker_type = options.marker;
  page.show_path = options.path;
  page.key = *key;
  page.pins_url_prefix = PinsUrlPrefix(program_folder.string());
  PhotoReader reader;
  PhotoPosition position;
  const std::string file_name = google ? GoogleMapFileName(options.style)
                                       : BingMapFileName(options.style);
  try {
    const OutputResult result =
        google ? GoogleMapSelect(folder, files, page, reader, position)
               : BingMapSelect(folder, files, page, reader, position);
    std::cout << ToUtf8(result.message) << "\n";
  } catch (const std::runtime_error& e) {
    return Fail(folder / file_name, e);
  }
  return 0;
}

int RunKey(const KeyOptions& options) {
  const bool google = options.provider == "google";
  const std::optional<fs::path> key_folder = KeyFolder(options.program_folder);
  if (!key_folder) return 1;
  const fs::path key_file =
      google ? GoogleKeyFile(*key_folder) : BingKeyFile(*key_folder);
  try {
    if (!SaveKey(key_file, options.key)) {
      std::cerr << "rideridu-cli: the key is empty; nothing was saved\n";
      return 1;
    }
  } catch (const FileError& e) {
    return Fail(key_file, e);  // the message names the file, never the key
  }
  std::cout << (google ? "Google" : "Bing") << " Maps key saved in "
            << ToUtf8(key_file.string()) << "\n";
  return 0;
}

void AddFolderOptions(CLI::App* command, OutputOptions& options) {
  command->add_option("DIR", options.folder,
                      "Folder of the photographs (*.jpg and *.jpeg, any case); "
                      "default: the current folder");
  command->add_option("--program-folder", options.program_folder,
                      "Folder holding the key files and pins/; default: the "
                      "keys in ~/.config/rideridu ($XDG_CONFIG_HOME), pins/ "
                      "beside this program");
}

void AddMapCommand(CLI::App& app, Provider provider) {
  const bool google = provider == Provider::kGoogle;
  auto options = std::make_shared<OutputOptions>();
  CLI::App* command = app.add_subcommand(
      google ? "google" : "bing",
      google ? "Write the Google map page of a folder's photographs"
             : "Write the Bing map page of a folder's photographs");
  AddFolderOptions(command, *options);
  command
      ->add_option("--style", options->style,
                   google
                       ? "0 Satellite, 1 High Contrast, 2 Retro Style, 3 Road "
                         "Map (labelled), 4 Road Map (no labels)"
                       : "0 Satellite, 1 Default Road Map, 2 Custom Road Map, "
                         "3 Ordnance Survey")
      ->check(CLI::Range(0, google ? 4 : 3));
  command
      ->add_option(
          "--marker", options->marker,
          "Marker icon: 0 red dot, 1 blue dot, 2 green dot, 3 yellow "
          "dot, 4-7 pins in the same colours, 8 white dot, 9 black dot, "
          "10 white pin, 11 black pin")
      ->check(CLI::Range(0, 11));
  command->add_flag("--path", options->path,
                    "Join the photographs with a path in list order");
  command->callback([provider, options] {
    throw CLI::RuntimeError(RunMapPage(provider, *options));
  });
}

}  // namespace

void AddOutputCommands(CLI::App& app) {
  auto gpx_options = std::make_shared<OutputOptions>();
  CLI::App* gpx = app.add_subcommand(
      "gpx", "Write the positions of a folder's photographs to Data.gpx there");
  AddFolderOptions(gpx, *gpx_options);
  gpx->callback(
      [gpx_options] { throw CLI::RuntimeError(RunGpx(*gpx_options)); });

  AddMapCommand(app, Provider::kGoogle);
  AddMapCommand(app, Provider::kBing);

  auto key_options = std::make_shared<KeyOptions>();
  CLI::App* key = app.add_subcommand(
      "key",
      "Store the Google or Bing Maps key in ~/.config/rideridu "
      "($XDG_CONFIG_HOME/rideridu)");
  key->add_option("PROVIDER", key_options->provider, "google or bing")
      ->required()
      ->check(CLI::IsMember({"google", "bing"}));
  key->add_option("KEY", key_options->key, "The key, stored exactly as given")
      ->required();
  key->add_option("--program-folder", key_options->program_folder,
                  "Folder holding the key files; default: ~/.config/rideridu "
                  "($XDG_CONFIG_HOME/rideridu)");
  key->callback(
      [key_options] { throw CLI::RuntimeError(RunKey(*key_options)); });
}

}  // namespace rideridu::cli
