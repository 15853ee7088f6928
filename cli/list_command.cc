// Reads each photograph as a sweep does and prints what the window would show.
#include "cli/list_command.h"

#include <cctype>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/file_error.h"
#include "cli/output_options.h"
#include "cli/photo_arguments.h"
#include "cli/report.h"
#include "cli/terminal_text.h"
#include "exif/photo_kinds.h"
#include "exif/photo_reader.h"
#include "exif/text_encoding.h"
#include "sweep/library_walk.h"
#include "sweep/position_text.h"
#include "sweep/shown_name.h"

namespace rideridu::cli {
namespace {

// What a file of no kind the reader knows gives: its listing is only the
// notice, and the command says which file it was.
constexpr const char* kNotReadable =
    "Not a photo or video file this program reads";

enum class ListFormat { kText, kJson, kJsonLines };

struct ListOptions {
  bool json = false;
  bool json_lines = false;
  PhotoChoice photos;
  WalkOptions walk;
  ListFormat format() const {
    return json_lines ? ListFormat::kJsonLines
           : json     ? ListFormat::kJson
                      : ListFormat::kText;
  }
};

nlohmann::json TextOrNull(const std::string& text) {
  return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(ToUtf8(text));
}

nlohmann::json NumberOrNull(const std::optional<int64_t>& value,
                            double divisor) {
  return value ? nlohmann::json(static_cast<double>(*value) / divisor)
               : nlohmann::json(nullptr);
}

bool DigitsAt(const std::string& text, size_t at, size_t n) {
  if (text.size() < at + n) return false;
  for (size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// "2009:07:14 16:32:08" with "+02:00" as "2009-07-14T16:32:08+02:00"; null for
// a text that is no date-time (a camera's "0000:00:00 00:00:00" included).
nlohmann::json IsoDateTime(const std::string& datetime,
                           const std::string& offset) {
  const std::string& t = datetime;
  if (t.size() < 19 || !DigitsAt(t, 0, 4) || !DigitsAt(t, 5, 2) ||
      !DigitsAt(t, 8, 2) || !DigitsAt(t, 11, 2) || !DigitsAt(t, 14, 2) ||
      !DigitsAt(t, 17, 2) || (t[4] != ':' && t[4] != '-') || t[7] != t[4] ||
      (t[10] != ' ' && t[10] != 'T') || t[13] != ':' || t[16] != ':') {
    return nullptr;
  }
  const int month = std::stoi(t.substr(5, 2));
  const int day = std::stoi(t.substr(8, 2));
  if (t.substr(0, 4) == "0000" || month < 1 || month > 12 || day < 1 ||
      day > 31 || std::stoi(t.substr(11, 2)) > 23 ||
      std::stoi(t.substr(14, 2)) > 59 || std::stoi(t.substr(17, 2)) > 60) {
    return nullptr;
  }
  std::string iso = t.substr(0, 4) + "-" + t.substr(5, 2) + "-" +
                    t.substr(8, 2) + "T" + t.substr(11, 8);
  if (offset.size() >= 6 && (offset[0] == '+' || offset[0] == '-') &&
      DigitsAt(offset, 1, 2) && offset[3] == ':' && DigitsAt(offset, 4, 2)) {
    iso += offset.substr(0, 6);
  }
  return iso;
}

nlohmann::json SourceName(PositionSource source) {
  const std::string_view name = PositionSourceName(source);
  return name.empty() ? nlohmann::json(nullptr) : nlohmann::json(name);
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
      {"file", ShownName(file)},
      {"exif", listing.exif_found},
      {"stats", listing.completed ? nlohmann::json(ToUtf8(listing.stats_text))
                                  : nlohmann::json(nullptr)},
      {"lines", lines},
      {"format", TextOrNull(position.format)},
      {"position_source", SourceName(position.position_source)},
      {"position",
       {{"latitude", NumberOrNull(position.latitude_microdegrees, 1e6)},
        {"longitude", NumberOrNull(position.longitude_microdegrees, 1e6)},
        {"altitude", NumberOrNull(position.altitude_centimetres, 100)},
        {"in_range", position.HasPosition()
                         ? nlohmann::json(PositionInRange(position))
                         : nlohmann::json(nullptr)},
        {"time", ToUtf8(position.time)},
        {"camera", ToUtf8(position.camera)},
        {"datetime", IsoDateTime(position.datetime, position.offset)},
        {"offset", TextOrNull(position.offset)},
        {"gps_utc", TextOrNull(position.GpsUtcText())}}},
      {"error",
       error ? nlohmann::json(ToUtf8(*error)) : nlohmann::json(nullptr)},
  };
}

bool IsSidecarName(const std::string& file) {
  if (file.size() < 4) return false;
  std::string tail = file.substr(file.size() - 4);
  for (char& c : tail)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".xmp";
}

// Plain text for a terminal: the texts of the photograph are escaped, so that
// a camera model cannot drive the terminal.
void PrintText(const std::string& file, const PhotoReader& reader,
               const PhotoPosition& position) {
  const PhotoListing& listing = reader.listing();
  std::cout << ShownName(file) << "\n";
  if (listing.completed)
    std::cout << "  " << TerminalText(ToUtf8(listing.stats_text)) << "\n";
  for (const ListingLine& line : listing.lines) {
    std::cout << "  " << TerminalText(ToUtf8(line.text)) << "\n";
  }
  if (position.HasPosition()) {
    std::cout << "  position: " << LatitudeText(position) << ", "
              << LongitudeText(position) << ", altitude "
              << AltitudeText(position).value_or(kNoAltitudeText) << "\n";
  }
  // Exif is where a photograph's position usually stands; any other source
  // is said.
  if (position.position_source != PositionSource::kNone &&
      position.position_source != PositionSource::kExif) {
    std::cout << "  position source: "
              << SourceName(position.position_source).get<std::string>()
              << "\n";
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

// Reads and prints one photograph with its sidecar; false when it could not be
// read. Without a `sidecar` from a folder walk one is looked for, unless the
// file is an XMP file named on its own.
bool ListPhoto(const std::string& file, ListFormat format, bool& first,
               std::optional<std::filesystem::path> sidecar = std::nullopt,
               bool walked = false) {
  // A reader per photo: a failed open must not show the previous photo's
  // lines.
  PhotoReader reader;
  PhotoPosition position;
  position.ResetForRead();
  std::optional<std::string> error;
  try {
    if (!walked && !IsSidecarName(file)) sidecar = FindSidecar(file);
    reader.ReadPhoto(file, position, sidecar ? &*sidecar : nullptr);
    if (reader.listing().not_jpeg) error = kNotReadable;
  } catch (const std::exception& e) {
    error = e.what();
  }
  switch (format) {
    case ListFormat::kJson:
      PrintJsonElement(PhotoJson(file, reader, position, error), first);
      break;
    case ListFormat::kJsonLines:
      // One object a line, written as soon as it is read.
      std::cout << PhotoJson(file, reader, position, error).dump() << "\n";
      std::cout.flush();
      break;
    case ListFormat::kText:
      PrintText(file, reader, position);
      if (error) ReportError(*error, file);
      break;
  }
  first = false;
  return !error;
}

// Every photograph is printed as soon as it is read: memory stays flat however
// many photographs are listed. A folder stands for its photographs (its tree
// with --recursive), in path order; what the walk leaves out is named on
// stderr as it is met. Exits 0 when every file was read, 3 when some were,
// 1 when none was.
int RunList(const ListOptions& options) {
  const ListFormat format = options.format();
  std::vector<std::string> arguments;
  try {
    arguments = PhotoArguments(options.photos);
  } catch (const ArgumentError& e) {
    return ReportError(e, e.path);
  }
  const PhotoFilter filter(options.photos);
  bool any_failed = false;
  bool any_read = false;
  bool first = true;
  const auto list = [&](const std::string& file,
                        std::optional<std::filesystem::path> sidecar,
                        bool walked) {
    (ListPhoto(file, format, first, std::move(sidecar), walked) ? any_read
                                                                : any_failed) =
        true;
  };
  if (format == ListFormat::kJson) std::cout << "[";
  for (const std::string& argument : arguments) {
    std::error_code ec;
    if (std::filesystem::is_directory(argument, ec)) {
      PhotoPaths paths;
      try {
        paths = WalkLibrary(argument, options.walk, [&](const WalkSkip& skip) {
          if (!filter.Admits(skip.path, skip.folder)) return;
          any_failed = true;
          ReportError(skip.reason, std::filesystem::path(argument) / skip.path);
        });
      } catch (const FileError& e) {
        any_failed = true;
        ReportError(e, argument);
        continue;
      }
      for (size_t i = 0; i < paths.size() && std::cout; ++i) {
        if (!filter.Admits(paths.Path(i))) continue;
        const std::filesystem::path folder =
            std::filesystem::path(argument) / paths.Folder(i);
        std::optional<std::filesystem::path> sidecar;
        if (!paths.Sidecar(i).empty()) sidecar = folder / paths.Sidecar(i);
        list((folder / paths.Name(i)).string(), sidecar, true);
      }
    } else if (filter.Admits(
                   std::filesystem::path(argument).filename().string())) {
      list(argument, std::nullopt, false);
    }
    // Standard output has failed (a full disk): the rest would be lost too.
    // main reports it.
    if (!std::cout) return kExitFailed;
  }
  if (format == ListFormat::kJson) std::cout << (first ? "]\n" : "\n]\n");
  if (!any_failed) return kExitDone;
  return any_read ? kExitPartly : kExitFailed;
}

}  // namespace

void AddListCommand(CLI::App& app) {
  auto options = std::make_shared<ListOptions>();
  CLI::App* list =
      app.add_subcommand("list",
                         "Read photographs and print their metadata listing, "
                         "summary and GPS position, "
                         "as the window's metadata list shows them.");
  constexpr const char* kObjectHelp =
      "an object per photo: file (its path as given, bytes that are no UTF-8 "
      "as \\xE9 and controls escaped), exif, stats, lines (each with kind "
      "and text; kind 0 a notice of the reader, 1 a main-directory entry, "
      "3 a GPS entry, 4 a maker-note entry), format, position_source, "
      "position (latitude and longitude in degrees and altitude in metres "
      "as numbers or null, datetime as ISO 8601) and error";
  auto* json = list->add_flag(
      "--json", options->json,
      std::string("Print one JSON array with ") + kObjectHelp + ".");
  list->add_flag("--jsonl", options->json_lines,
                 "Print JSON Lines instead: one such object a line, written "
                 "as each photograph is read")
      ->excludes(json);
  AddPhotoChoiceOptions(
      list, options->photos,
      "Photographs, videos or XMP sidecars to read, in order "
      "(JPEG, HEIF, AVIF, TIFF and raw, WebP, PNG, JPEG XL, MOV, MP4; a "
      "photograph's NAME.xmp sidecar is read with it), and folders, which "
      "stand for their photographs (their trees with --recursive); default: "
      "the current folder");
  AddTreeOptions(list, options->walk);
  // Its own statuses: a listing needs no key and writes no file.
  list->footer(
      "Exit status: 0 every file read, 3 some files could not be read, 1 "
      "none could be read or an error, 64 wrong usage, 130 interrupted "
      "(Ctrl-C).");
  list->callback([options] { throw CLI::RuntimeError(RunList(*options)); });
}

}  // namespace rideridu::cli
