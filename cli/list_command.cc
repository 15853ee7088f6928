// Reads each photograph as a sweep does and prints what the window would show.
#include "cli/list_command.h"

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "exif/errors.h"
#include "exif/photo_reader.h"
#include "exif/text_encoding.h"
#include "output/position_text.h"

namespace rideridu::cli {
namespace {

struct ListOptions {
  bool json = false;
  std::vector<std::string> photos;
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

void PrintText(const std::string& file, const PhotoReader& reader,
               const PhotoPosition& position) {
  const PhotoListing& listing = reader.listing();
  std::cout << ToUtf8(file) << "\n";
  if (listing.completed)
    std::cout << "  " << ToUtf8(listing.stats_text) << "\n";
  for (const ListingLine& line : listing.lines) {
    std::cout << "  " << ToUtf8(line.text) << "\n";
  }
  if (position.HasPosition()) {
    std::cout << "  position: " << LatitudeText(position) << ", "
              << LongitudeText(position) << ", altitude "
              << AltitudeText(position).value_or(kNoAltitude) << "\n";
  }
}

int RunList(const ListOptions& options) {
  nlohmann::json all = nlohmann::json::array();
  bool any_failed = false;
  for (const std::string& file : options.photos) {
    // A reader per photo: a failed open must not show the previous photo's
    // lines.
    PhotoReader reader;
    PhotoPosition position;
    position.ResetForRead();
    std::optional<std::string> error;
    try {
      reader.ReadPhoto(file, position);
    } catch (const std::exception& e) {
      error = e.what();
      any_failed = true;
    }
    if (options.json) {
      all.push_back(PhotoJson(file, reader, position, error));
    } else {
      PrintText(file, reader, position);
      if (error) std::cerr << ToUtf8(file) << ": " << ToUtf8(*error) << "\n";
    }
  }
  if (options.json) std::cout << all.dump(2) << "\n";
  return any_failed ? 1 : 0;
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
                   "JPEG photographs to read, in order")
      ->required();
  list->callback([options] { throw CLI::RuntimeError(RunList(*options)); });
}

}  // namespace rideridu::cli
