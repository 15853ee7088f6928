// Reads each photograph as a sweep does and prints what the window would show.
#include "cli/list_command.h"

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/output_options.h"
#include "cli/report.h"
#include "cli/terminal_text.h"
#include "exif/errors.h"
#include "exif/photo_reader.h"
#include "exif/text_encoding.h"
#include "output/library_walk.h"
#include "output/position_text.h"

namespace rideridu::cli {
namespace {

// What a file that does not begin as a JPEG gives: its listing is only the
// notice, and the command says which file it was.
constexpr const char* kNotJpeg = "Not a JPEG file";

struct ListOptions {
  bool json = false;
  std::vector<std::string> photos;
  WalkOptions walk;
};

nlohmann::json TextOrNull(const std::string& text) {
  return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(ToUtf8(text));
}

nlohmann::json PhotoJson(const std::string& file, const PhotoReader& reader,
                         const PhotoPosition& position,
                         const std::optional<std::string>& error) {
  const PhotoListing& listing = reader.listing();
  nlohmann::json lines = nlohmann::json::array();
  for (const ListingLine& line : listing.lines) {
    lines.push_back({{"kind", line.kind}, {"text", ToUtf8(line.text)}});
  }
  return {
      {"file", ToUtf8(file)},
      {"exif", listing.exif_found},
      {"stats", listing.completed ? nlohmann::json(ToUtf8(listing.stats_text))
                                  : nlohmann::json(nullptr)},
      {"lines", lines},
      {"position",
       {{"latitude", position.latitude_microdegrees
                         ? MicrodegreesText(*position.latitude_microdegrees)
                         : ""},
        {"longitude", position.longitude_microdegrees
                          ? MicrodegreesText(*position.longitude_microdegrees)
                          : ""},
        {"altitude", AltitudeText(position).value_or(kNoAltitude)},
        {"time", ToUtf8(position.time)},
        {"camera", ToUtf8(position.camera)},
        {"datetime", TextOrNull(position.datetime)},
        {"offset", TextOrNull(position.offset)}}},
      {"error",
       error ? nlohmann::json(ToUtf8(*error)) : nlohmann::json(nullptr)},
  };
}

// Plain text for a terminal: the texts of the photograph are escaped, so that
// a camera model cannot drive the terminal.
void PrintText(const std::string& file, const PhotoReader& reader,
               const PhotoPosition& position) {
  const PhotoListing& listing = reader.listing();
  std::cout << TerminalText(ToUtf8(file)) << "\n";
  if (listing.completed)
    std::cout << "  " << TerminalText(ToUtf8(listing.stats_text)) << "\n";
  for (const ListingLine& line : listing.lines) {
    std::cout << "  " << TerminalText(ToUtf8(line.text)) << "\n";
  }
  if (position.HasPosition()) {
    std::cout << "  position: " << LatitudeText(position) << ", "
              << LongitudeText(position) << ", altitude "
              << AltitudeText(position).value_or(kNoAltitude) << "\n";
  }
}

// One element of the JSON array, indented as a whole array's dump(2) would
// be, so that the output is the same as if the array had been built first.
void PrintJsonElement(const nlohmann::json& element, bool first) {
  std::string text = element.dump(2);
  std::cout << (first ? "\n  " : ",\n  ");
  for (char c : text) {
    std::cout << c;
    if (c == '\n') std::cout << "  ";
  }
}

// Every photograph is printed as soon as it is read: memory stays flat however
// many photographs are listed.
// Reads and prints one photograph; false when it could not be read.
bool ListPhoto(const std::string& file, bool json, bool& first) {
  // A reader per photo: a failed open must not show the previous photo's
  // lines.
  PhotoReader reader;
  PhotoPosition position;
  position.ResetForRead();
  std::optional<std::string> error;
  try {
    reader.ReadPhoto(file, position);
    if (reader.listing().not_jpeg) error = kNotJpeg;
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (json) {
    PrintJsonElement(PhotoJson(file, reader, position, error), first);
    first = false;
  } else {
    PrintText(file, reader, position);
    if (error) ReportError(*error, file);
  }
  return !error;
}

// With --recursive a folder stands for the photographs of its tree, in path
// order; what the walk leaves out is named on stderr as it is met.
int RunList(const ListOptions& options) {
  bool any_failed = false;
  bool first = true;
  if (options.json) std::cout << "[";
  for (const std::string& argument : options.photos) {
    std::error_code ec;
    if (options.walk.recursive && std::filesystem::is_directory(argument, ec)) {
      PhotoPaths paths;
      try {
        paths = WalkLibrary(argument, options.walk, [&](const WalkSkip& skip) {
          any_failed = true;
          ReportError(skip.reason, std::filesystem::path(argument) / skip.path);
        });
      } catch (const FileError& e) {
        any_failed = true;
        ReportError(e, argument);
        continue;
      }
      for (size_t i = 0; i < paths.size() && std::cout; ++i) {
        const std::string file =
            (std::filesystem::path(argument) / paths.Path(i)).string();
        if (!ListPhoto(file, options.json, first)) any_failed = true;
      }
    } else if (!ListPhoto(argument, options.json, first)) {
      any_failed = true;
    }
    // Standard output has failed (a full disk): the rest would be lost too.
    // main reports it.
    if (!std::cout) return kExitFailed;
  }
  if (options.json) std::cout << (first ? "]\n" : "\n]\n");
  return any_failed ? kExitFailed : kExitDone;
}

}  // namespace

void AddListCommand(CLI::App& app) {
  auto options = std::make_shared<ListOptions>();
  CLI::App* list =
      app.add_subcommand("list",
                         "Read photographs and print their Exif listing, "
                         "summary and GPS position, "
                         "as the window's metadata list shows them.");
  list->add_flag(
      "--json", options->json,
      "Print one JSON array with an object per photo: file, exif, stats, "
      "lines (kind and text), position and error.");
  list->add_option("PHOTO", options->photos,
                   "JPEG photographs to read, in order; with --recursive a "
                   "folder stands for the photographs of its tree")
      ->required();
  AddTreeOptions(list, options->walk);
  list->callback([options] { throw CLI::RuntimeError(RunList(*options)); });
}

}  // namespace rideridu::cli
