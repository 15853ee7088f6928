// Reads the tracks, sweeps the photographs, places each one, names a likely
// zone mistake, and (only with --write) writes sidecars under a journal.
#include "cli/geotag_command.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/file_error.h"
#include "cli/interrupt.h"
#include "cli/output_options.h"
#include "cli/progress_line.h"
#include "cli/report.h"
#include "cli/terminal_text.h"
#include "cli/track_option.h"
#include "exif/photo_kinds.h"
#include "exif/photo_reader.h"
#include "exif/text_encoding.h"
#include "geotag/clock_correction.h"
#include "geotag/geotag_journal.h"
#include "geotag/photo_placement.h"
#include "geotag/sidecar_write.h"
#include "geotag/track_input.h"
#include "geotag/track_reader.h"
#include "geotag/zone_hint.h"
#include "output/geotag_preview.h"
#include "sweep/marker_sweep.h"
#include "sweep/read_pool.h"

namespace rideridu::cli {
namespace {

namespace fs = std::filesystem;

// CLI11 fills this struct while parsing, so the initial values here are what RunGeotag sees for
// options that were not given. An empty string or vector means "not given" throughout, and
// RunGeotag tests for exactly that.
struct GeotagOptions {
  std::vector<std::string> tracks;
  std::vector<std::string> photos;
  WalkOptions walk;
  std::string zone;
  std::string offset;
  std::vector<std::string> syncs;
  // This and the next two limits are in seconds, fractions allowed. RunGeotag rounds them to whole
  // milliseconds, so 0.5 becomes 500.
  double exact = 10;
  double max_gap = 1800;
  double max_outside = 0;
  bool overwrite = false;
  bool write = false;
  // Either "ext" or "base"; the option's check refuses other words, which is why RunGeotag
  // compares with "base" alone.
  std::string sidecar_name = "ext";
  std::string journal;
  // A journal path here turns the whole run into an undo, and the tracks, photographs and writing
  // options are then not looked at.
  std::string undo;
  std::string preview;
  bool json = false;
  bool quiet = false;
  // 0 stands for "not given" and goes to the read pool as it is; the range of 1 to 64 is checked
  // only on a value the user typed.
  int jobs = 0;
};

// One photograph of the run, in path order.
struct Row {
  std::string display;  // the path as given on the command line, joined
  std::string relative;  // the path below its folder argument, or the name
  // The path used to open the photograph and to find its folder's sidecars. It is built on "."
  // when the argument has no folder part, so it can differ from the displayed path.
  fs::path file;
  std::string paired_sidecar;  // the walk's, a bare name
  Placement placement;
  std::string error;  // why it could not be read
  // Stays empty in a dry run, for a photograph whose placement writes nothing, and for the rows
  // left over when writing is interrupted. Both report formats leave out the outcome then.
  std::optional<SidecarWrite> write;
  // For the preview's popups: the creation date-time and offset as read, and
  // the camera.
  std::string datetime, offset, camera;
};

// Returns the usage exit status so that a caller can print and leave in one statement. The message
// may quote what the user typed, so it is converted to UTF-8 and passed through TerminalText
// before it reaches the terminal.
int UsageError(const std::string& message) {
  std::cerr << "rideridu-cli geotag: " << TerminalText(ToUtf8(message))
            << "\nRun with --help for more information.\n";
  return kExitUsage;
}

// Compares the last four bytes without regard to case, so "IMG_1.JPG.XMP" and "img_1.xmp" both
// match. Shorter names are turned away first, because the substr position would wrap around below
// zero.
bool IsSidecarFileName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) {
    // tolower is undefined for negative values other than EOF, and a byte of a non-ASCII name can
    // be negative as a plain char, hence the cast to unsigned char.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return tail == ".xmp";
}

// Seven decimals show an E7 integer without loss: 480000001 becomes "48.0000001".
std::string Degrees(int32_t e7) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7f", e7 / 1e7);
  return text;
}

// Whole seconds are printed without a fraction and anything else with one decimal: 12000 gives "12
// s" and 1500 gives "1.5 s".
std::string Seconds(int64_t ms) {
  char text[32];
  if (ms % 1000 == 0) {
    std::snprintf(text, sizeof text, "%lld s",
                  static_cast<long long>(ms / 1000));
  } else {
    std::snprintf(text, sizeof text, "%.1f s", ms / 1000.0);
  }
  return text;
}

// The zone a photograph without its own is read in, said once.
std::string ZoneName(const ZoneChoice& zones) {
  // A zone from the command line takes precedence over the system's, the same order ZoneHintText
  // uses.
  if (zones.option) return "--zone " + zones.option->name();
  return "the system's zone (" + zones.system.name() + ")";
}

// "--zone +02:00" or "--offset" advice for a shift that would place most
// photographs.
std::string ZoneHintText(const ZoneShift& shift, size_t total,
                         const std::vector<Row>& rows,
                         const ZoneChoice& zones) {
  // The offset the photographs' times were read with, taken from the first
  // photograph with a time (a zone with summer time gives it for that day).
  std::optional<PhotoTime> first;
  // Counts the times that came with a zone of the photograph's own. The count decides below
  // whether the advice is about the clock or about the zone.
  size_t own_zone = 0;
  for (const Row& row : rows) {
    if (!row.placement.time) continue;
    if (!first) first = row.placement.time;
    if (row.placement.time->source == ZoneSource::kPhoto) ++own_zone;
  }
  const std::string would = std::to_string(shift.placed) + " of " +
                            std::to_string(total) + " would be placed";
  // Without a single timed photograph there is no offset to start the advice from.
  if (!first) return "";
  // A --zone does not apply to photographs that name their own zone, so --offset is suggested
  // here. The sign is turned round because the option takes the clock's error, not its remedy:
  // times that must move 60 minutes later come from a clock 60 minutes slow, an error of -60
  // minutes.
  if (own_zone * 2 > total) {
    // The photographs name their zone: the camera's clock is what is off.
    return "The photographs give their own zone, but their times look " +
           ClockOffsetText(-shift.minutes * 60'000LL).substr(0, 6) +
           " off: with the camera's clock corrected, " + would +
           ": try --offset " + ClockOffsetText(-shift.minutes * 60'000LL);
  }
  // UTC is local time minus the offset, so moving the times later means a smaller offset.
  // Photographs read at +02:00 (120) with a shift of 60 minutes give 120 - 60 = 60, and the advice
  // is --zone +01:00.
  const int camera = first->offset_minutes - shift.minutes;
  std::string said;
  if (zones.option) {
    said = "The photographs were read in " + zones.option->name();
  } else if (zones.system.name() == "+00:00" || zones.system.name() == "UTC" ||
             zones.system.name() == "Etc/UTC") {
    said = "No zone in the photographs and none given (used UTC)";
  } else {
    said =
        "No zone in the photographs and none given (used the system's "
        "zone, " +
        zones.system.name() + ")";
  }
  std::string text = said + ". With the camera at UTC" +
                     ZoneOffsetText(camera) + ", " + would + ": try --zone " +
                     ZoneOffsetText(camera);
  const TimeZone& used = zones.option ? *zones.option : zones.system;
  // The summer time remark needs both a shift of exactly one hour, either way, and a zone that has
  // summer time around the first timed photograph. HasSummerTime takes seconds, hence the
  // division.
  if (std::abs(shift.minutes) == 60 &&
      used.HasSummerTime(first->utc_ms / 1000)) {
    text +=
        " (a one-hour slip: the camera's clock was probably left on winter "
        "or summer time; a fixed --zone keeps its offset all year)";
  }
  return text;
}

// Builds the object for one photograph with the same keys whatever happened to it: a value that
// does not apply is null rather than absent, so a reader of the report need not test for missing
// keys.
nlohmann::json RowJson(const Row& row) {
  const Placement& p = row.placement;
  // The library's dump() throws on a string that is not valid UTF-8, and a file name on disk can
  // hold any bytes, so the path is converted first.
  nlohmann::json json = {{"file", ToUtf8(row.display)},
                         {"status", PlacementStatusName(p.status)}};
  json["time"] = p.time ? nlohmann::json(p.time->LocalText()) : nullptr;
  json["zone"] = nullptr;
  if (p.time) {
    json["zone"] = p.time->source == ZoneSource::kPhoto    ? "photo"
                   : p.time->source == ZoneSource::kOption ? "option"
                                                           : "system";
  }
  json["utc"] = p.time ? nlohmann::json(UtcText(p.utc_ms)) : nullptr;
  // The gap is kept in milliseconds and reported in seconds, so 1500 becomes 1.5. It is null
  // without a time and also when the match carries no gap.
  json["gap_s"] = p.time && p.match.gap_ms
                      ? nlohmann::json(*p.match.gap_ms / 1000.0)
                      : nullptr;
  // Goes by the match and not by the status or Writes(). Coordinates in the report are therefore
  // the track's place for that moment, and do not by themselves mean that a sidecar is written.
  const bool placed = p.time && p.match.kind != MatchKind::kOutside;
  json["latitude"] =
      placed ? nlohmann::json(p.match.place.latitude_e7 / 1e7) : nullptr;
  json["longitude"] =
      placed ? nlohmann::json(p.match.place.longitude_e7 / 1e7) : nullptr;
  json["altitude"] = placed && p.match.place.HasAltitude()
                         ? nlohmann::json(p.match.place.altitude_cm / 100.0)
                         : nullptr;
  json["distance_m"] = p.distance_m ? nlohmann::json(*p.distance_m) : nullptr;
  json["sidecar"] = nullptr;
  json["sidecar_outcome"] = nullptr;
  if (row.write) {
    json["sidecar"] = ToUtf8(row.write->sidecar.string());
    // Indexed by the numeric value of the outcome, so the words must stand in the order of the
    // enumerators. A new outcome needs an entry here, in the like table of RowText and in the
    // switch of RunGeotag.
    static constexpr const char* kOutcomes[] = {"created", "changed",
                                                "unchanged", "refused"};
    json["sidecar_outcome"] = kOutcomes[static_cast<int>(row.write->outcome)];
    if (!row.write->reason.empty()) json["error"] = row.write->reason;
  }
  // The reading error is assigned after the sidecar's reason and would replace it. The null is
  // filled in last, only when neither of them set the key.
  if (!row.error.empty()) json["error"] = ToUtf8(row.error);
  if (!json.contains("error")) json["error"] = nullptr;
  return json;
}

// Builds one line of the plain report. Names and messages that come from files pass through
// TerminalText, while the numbers and status words made here are added directly.
std::string RowText(const Row& row) {
  const Placement& p = row.placement;
  std::string line = TerminalText(ToUtf8(row.display));
  // The two dashes stand in for the local and the UTC time, so the status keeps its place in the
  // line. An unreadable photograph ends here too, since only its status and error were set.
  if (!p.time) {
    line += "  -  -  " + std::string(PlacementStatusName(p.status));
    if (!row.error.empty()) line += ": " + TerminalText(ToUtf8(row.error));
    return line;
  }
  line += "  " + p.time->LocalText() + "  " + UtcText(p.utc_ms) + "  " +
          std::string(PlacementStatusName(p.status));
  if (p.match.gap_ms) line += "  gap " + Seconds(*p.match.gap_ms);
  if (p.match.kind != MatchKind::kOutside) {
    const TrackPoint& place = p.match.place;
    line +=
        "  " + Degrees(place.latitude_e7) + " " + Degrees(place.longitude_e7);
    if (place.HasAltitude()) {
      char altitude[32];
      std::snprintf(altitude, sizeof altitude, " %.2f m",
                    place.altitude_cm / 100.0);
      line += altitude;
    }
  }
  if (p.distance_m) {
    char distance[48];
    std::snprintf(distance, sizeof distance, "  %.0f m from its own position",
                  *p.distance_m);
    line += distance;
  }
  if (row.write) {
    // The order must follow the outcome enumerators, as in RowJson; only the last word differs,
    // "not written" here against "refused" there.
    static constexpr const char* kOutcomes[] = {"created", "changed",
                                                "unchanged", "not written"};
    line += "  -> " +
            TerminalText(ToUtf8(row.write->sidecar.filename().string())) + " " +
            kOutcomes[static_cast<int>(row.write->outcome)];
    if (!row.write->reason.empty()) {
      line += ": " + TerminalText(ToUtf8(row.write->reason));
    }
  }
  return line;
}

// Puts back the sidecars recorded in a journal and prints the counts. A sidecar that had to be
// left alone is reported with its reason and makes the exit status a failure, even though the
// others were handled.
int RunUndo(const GeotagOptions& options) {
  UndoResult result;
  try {
    result = UndoJournal(options.undo);
  } catch (const FileError& e) {
    return ReportError(e, options.undo);
  }
  std::cout << "Undone: " << result.restored << " sidecars restored, "
            << result.removed << " removed, " << result.unchanged
            << " already as they were.\n";
  for (const auto& [path, reason] : result.left_alone) {
    ReportError(reason + " (left alone)", path);
  }
  if (!result.journal_removed) {
    std::cerr << "The journal stays: " << TerminalText(ToUtf8(options.undo))
              << "\n";
  }
  return result.left_alone.empty() ? kExitDone : kExitFailed;
}

// The time a sync photograph's clock showed: "2024-05-06T07:08:09[zone]",
// "2024:05:06 07:08:09", or "07:08:09" on the photograph's own date.
std::optional<int64_t> SyncTime(std::string_view text,
                                const PhotoPosition& position,
                                const PhotoTime& photo,
                                const ZoneChoice& zones) {
  // The full forms are tried first. Only when they fail is the text taken for a bare time of day.
  std::optional<ParsedTime> parsed = ParseIsoTime(text);
  // The length is tested before text[2] is read. "07:08:09" passes with its colon at index 2, and
  // a zone written after it stays in the text handed to the second parse.
  if (!parsed && text.size() >= 8 && text[2] == ':') {
    // The first ten characters are the date of the photograph's local time, so "07:08:09" on a
    // photograph of 6 May 2024 is read as that time on that day.
    const std::string date = CivilText(photo.local).substr(0, 10);
    parsed = ParseIsoTime(date + "T" + std::string(text));
  }
  if (!parsed) return std::nullopt;
  // The civil time is first counted as if it were UTC and the zone is then taken off: 07:08:09
  // with +02:00 (120 minutes) becomes 05:08:09 UTC.
  if (parsed->zone_minutes) {
    return CivilToMs(parsed->civil) - *parsed->zone_minutes * 60'000LL;
  }
  // A time without a zone is read by the same rule as the photograph's own time, so both sides of
  // the sync point share one zone and their difference is the clock's error alone.
  return LocalToUtcMs(parsed->civil, position, zones);
}

// Turns each PHOTO=TIME into a pair of camera time and shown time and derives the correction from
// all of them. Every path that returns nothing has printed its message and set status to the exit
// code, which RunGeotag returns unchanged.
std::optional<ClockCorrection> ReadSyncs(const GeotagOptions& options,
                                         const ZoneChoice& zones, int& status) {
  std::vector<SyncPoint> points;
  for (const std::string& sync : options.syncs) {
    // Splits at the last equals sign because a path may contain one and a time does not:
    // "a=b.jpg=07:08:09" gives the photograph "a=b.jpg". An equals sign at index 0 would leave an
    // empty path.
    const size_t equals = sync.rfind('=');
    if (equals == std::string::npos || equals == 0) {
      status = UsageError("--sync takes PHOTO=TIME: " + sync);
      return std::nullopt;
    }
    const std::string photo = sync.substr(0, equals);
    PhotoReader reader;
    PhotoPosition position;
    try {
      reader.ReadPhoto(photo, position, nullptr);
    } catch (const std::exception& e) {
      status = ReportError(e, photo);
      return std::nullopt;
    }
    // This is the time the camera recorded, before any correction; the correction is what these
    // points are collected for.
    std::optional<PhotoTime> time = PhotoTimeOf(position, zones);
    if (!time) {
      status = ReportError("The sync photograph gives no time", photo);
      return std::nullopt;
    }
    std::optional<int64_t> shown =
        SyncTime(sync.substr(equals + 1), position, *time, zones);
    if (!shown) {
      status = UsageError("--sync: the time is not understood: " +
                          sync.substr(equals + 1));
      return std::nullopt;
    }
    // The camera's time comes first and the true time second, both as UTC milliseconds.
    points.push_back({time->utc_ms, *shown});
  }
  std::optional<ClockCorrection> clock = ClockCorrection::FromSync(points);
  if (!clock) {
    status = UsageError(
        "--sync: photographs taken at the same moment show different times");
  }
  return clock;
}

// Reads one command line argument, a folder or a single file, and appends a row for each
// photograph delivered. It returns false when the work was cut short; an argument that merely
// fails is reported, noted in any_failed and answered with true, so that the next argument is
// still read.
bool ReadPhotoArgument(const std::string& argument,
                       const GeotagOptions& options, InterruptFlag& interrupt,
                       std::vector<Row>& rows, bool& any_failed,
                       ProgressLine& progress, const Track& track,
                       const GeotagSettings& settings) {
  std::error_code ec;
  PhotoSet set;
  if (fs::is_directory(argument, ec)) {
    try {
      set = WalkPhotoSet(argument, options.walk, interrupt.flag());
    } catch (const FileError& e) {
      // The progress line is wiped before each message so that the two do not run into each other
      // on the terminal.
      progress.Clear();
      ReportError(e, argument);
      any_failed = true;
      return true;
    }
    // Parts of the tree that could not be walked do not stop the run; the photographs that were
    // found are still read, but the exit status becomes a failure.
    for (const WalkSkip& skip : set.skipped) {
      progress.Clear();
      ReportError(skip.reason, fs::path(argument) / skip.path);
      any_failed = true;
    }
  } else {
    const fs::path path(argument);
    if (IsSidecarFileName(path.filename().string())) {
      // A sidecar named on its own is not a photograph to place: its photo
      // is.
      progress.Clear();
      ReportError("An XMP sidecar, not a photograph", argument);
      any_failed = true;
      return true;
    }
    // A single file becomes a set of one name below its parent folder, so it takes the same path
    // through the pool as a folder's photographs and also gets its sidecar paired. For a bare name
    // such as "IMG_1.JPG" the parent is empty and "." takes its place.
    set.root = path.parent_path();
    set.paths = PhotoPaths::WithSidecars(set.root.empty() ? "." : set.root,
                                         {path.filename().string()});
  }
  // The walk is given the same flag and may have stopped early, so its result is not read once the
  // flag is up.
  if (interrupt.interrupted()) return false;
  ReadPoolOptions pool;
  pool.jobs = options.jobs;
  pool.cancel = interrupt.flag();
  size_t placed = 0;
  size_t failed = 0;
  // The callback only refreshes the display and never asks to stop; stopping goes through
  // pool.cancel.
  pool.progress = [&](int, int) {
    progress.Update(rows.size(), placed, failed);
    return true;
  };
  const bool is_folder = fs::is_directory(argument, ec);
  // Rows are appended in the order in which the pool delivers its results, and the report, the
  // writing and the preview all follow that order later.
  return ReadPhotosInOrder(
      set.paths, set.root.empty() ? fs::path(".") : set.root, pool,
      [&](size_t i, const PhotoRead& read) {
        Row row;
        const std::string relative = set.paths.Path(i);
        row.file = (set.root.empty() ? fs::path(".") : set.root) / relative;
        row.display =
            is_folder ? (fs::path(argument) / relative).string() : argument;
        row.relative =
            is_folder ? relative : fs::path(argument).filename().string();
        row.paired_sidecar = std::string(set.paths.Sidecar(i));
        // A file that was read but whose format stayed empty is no known photograph. It is treated
        // like a read failure: it gets a row with a reason, and the run ends with the failure
        // status.
        if (read.failed || read.position.format.empty()) {
          row.error = read.failed ? read.error : kNotAPhotoText;
          row.placement.status = PlacementStatus::kUnreadable;
          any_failed = true;
          ++failed;
        } else {
          // Placing happens as each photograph arrives, so the track and all settings, the clock
          // correction included, must be final before the reading starts.
          row.placement = PlacePhoto(read.position, track, settings);
          row.datetime = read.position.datetime;
          row.offset = read.position.offset;
          row.camera = read.position.camera;
          if (row.placement.Writes()) ++placed;
        }
        rows.push_back(std::move(row));
      });
}

// The bare names of a folder's entries, listed once for the sidecar check.
const std::vector<std::string>& FolderNames(
    std::map<fs::path, std::vector<std::string>>& cache,
    const fs::path& folder) {
  // try_emplace reports an insertion only on the first request for a folder, so the directory is
  // listed once however many photographs it holds. Sidecars created later in the run are not in
  // the list. The returned reference stays valid, because a std::map does not move its elements
  // when others are added.
  auto [it, inserted] = cache.try_emplace(folder);
  if (inserted) {
    // A folder that cannot be opened sets ec and gives an end iterator, so an empty list is stored
    // instead of an exception being thrown.
    std::error_code ec;
    for (const auto& entry :
         fs::directory_iterator(folder.empty() ? fs::path(".") : folder, ec)) {
      it->second.push_back(entry.path().filename().string());
    }
  }
  return it->second;
}

// Runs the command in an order that matters: settings before reading, because rows are placed
// while they are read; all reading before any writing; the report after the writing, because it
// prints the outcomes; and the preview last, because it takes the track's points away. The return
// value is the process exit status.
int RunGeotag(const GeotagOptions& options) {
  if (!options.undo.empty()) return RunUndo(options);
  if (options.tracks.empty()) return UsageError("--track FILE is required");
  if (options.photos.empty()) return UsageError("PHOTO or FOLDER is required");
  GeotagSettings settings;
  settings.overwrite = options.overwrite;
  settings.match.exact_ms = std::llround(options.exact * 1000);
  settings.match.max_gap_ms = std::llround(options.max_gap * 1000);
  settings.match.max_outside_ms = std::llround(options.max_outside * 1000);
  settings.zones.system = TimeZone::System();
  if (!options.zone.empty()) {
    // A fixed offset such as +02:00 is tried first, and only text that is not one is looked up as
    // a zone name.
    if (std::optional<int> fixed = ParseZoneOffset(options.zone)) {
      settings.zones.option = TimeZone::Fixed(*fixed);
    } else {
      std::string error;
      settings.zones.option = TimeZone::Load(options.zone, error);
      if (!settings.zones.option) {
        return UsageError("--zone " + options.zone + ": " + error +
                          " (give a name such as Europe/Berlin, or +02:00)");
      }
    }
  }
  // The clock correction comes after the zone because ReadSyncs needs the zones to read both the
  // photographs and the times given. The command line does not accept --offset and --sync
  // together.
  if (!options.offset.empty()) {
    std::optional<int64_t> error = ParseClockOffset(options.offset);
    if (!error) {
      return UsageError("--offset " + options.offset +
                        ": give the camera clock's error as +HH:MM:SS or "
                        "seconds");
    }
    settings.clock = ClockCorrection::Offset(*error);
  } else if (!options.syncs.empty()) {
    int status = kExitDone;
    std::optional<ClockCorrection> clock =
        ReadSyncs(options, settings.zones, status);
    if (!clock) return status;
    settings.clock = *clock;
  }

  ReportedTrack reported = ReadTracksReported(options.tracks, false);
  // A reference into reported, not a copy: when the preview moves the points out further down,
  // this track is emptied with them.
  const Track& track = reported.track;
  bool any_failed = reported.file_failed;
  // Without points no photograph could be placed, so the run ends before the possibly long reading
  // of the photographs.
  if (track.points.empty()) {
    std::cerr << "rideridu-cli: no usable track point\n";
    return kExitFailed;
  }

  InterruptFlag interrupt;
  std::vector<Row> rows;
  {
    // The line is shown neither with --quiet nor with --json. The enclosing block ends its life
    // before the report is printed.
    ProgressLine progress(options.quiet || options.json);
    for (const std::string& argument : options.photos) {
      if (!ReadPhotoArgument(argument, options, interrupt, rows, any_failed,
                             progress, track, settings)) {
        // No sidecar has been touched at this stage, so an interruption during reading leaves
        // nothing to undo.
        interrupt.Raise();
      }
    }
  }

  // The zone hint looks at the photographs that have no position of their
  // own, at their corrected times.
  std::vector<int64_t> times;
  for (const Row& row : rows) {
    // Photographs with a position of their own are left out, so the number in the hint, such as
    // "40 of 50 would be placed", counts only timed photographs without one.
    if (!row.placement.time || row.placement.own) continue;
    times.push_back(row.placement.utc_ms);
  }
  const size_t timed = times.size();
  std::optional<ZoneShift> shift =
      FindZoneShift(track.points, times, settings.match);

  size_t created = 0, changed = 0, refused = 0;
  std::optional<GeotagJournal> journal;
  bool interrupted_writing = false;
  if (options.write) {
    const fs::path first(options.photos.front());
    std::error_code ec;
    // The journal goes by the first argument alone: into it when it is a folder, otherwise into
    // the folder that holds the file. A --journal path is passed along as well.
    const fs::path journal_folder =
        fs::is_directory(first, ec) ? first : first.parent_path();
    std::optional<fs::path> journal_file;
    if (!options.journal.empty()) journal_file = fs::path(options.journal);
    // The journal is created at the first request and reused afterwards. A run in which no sidecar
    // asks for it leaves no journal behind, and the summary then names none.
    auto open_journal = [&]() -> GeotagJournal& {
      if (!journal) {
        journal.emplace(GeotagJournal::Create(
            journal_folder.empty() ? fs::path(".") : journal_folder,
            journal_file));
      }
      return *journal;
    };
    std::map<fs::path, std::vector<std::string>> folders;
    const SidecarNaming naming = options.sidecar_name == "base"
                                     ? SidecarNaming::kBaseName
                                     : SidecarNaming::kWithExtension;
    for (Row& row : rows) {
      if (!row.placement.Writes()) continue;
      // Checked between photographs, so a request to stop does not cut a sidecar off halfway. The
      // loop is left with break so that the report and the journal's path are still printed.
      if (interrupt.interrupted()) {
        interrupted_writing = true;
        break;
      }
      const TrackPoint& place = row.placement.match.place;
      // The time stored is the placement's UTC time, the one matched against the track, and not
      // the camera's uncorrected reading.
      SidecarPosition position{place.latitude_e7, place.longitude_e7,
                               place.altitude_cm, row.placement.utc_ms};
      try {
        row.write =
            WritePositionSidecar(row.file, row.paired_sidecar, naming,
                                 FolderNames(folders, row.file.parent_path()),
                                 position, open_journal);
      } catch (const FileError& e) {
        // A file error becomes the result of this one row, with its reason for the report, and the
        // loop goes on with the next photograph.
        row.write = SidecarWrite{};
        row.write->reason = e.what();
      }
      switch (row.write->outcome) {
        case SidecarWrite::Outcome::kCreated:
          ++created;
          break;
        case SidecarWrite::Outcome::kChanged:
          ++changed;
          break;
        case SidecarWrite::Outcome::kUnchanged:
          break;
        case SidecarWrite::Outcome::kRefused:
          ++refused;
          any_failed = true;
          break;
      }
    }
  }

  // Statuses that did not occur have no entry here; the lookup in the summary adds them with a
  // count of zero, so the summary line names the same statuses in every run.
  std::map<PlacementStatus, size_t> counts;
  for (const Row& row : rows) ++counts[row.placement.status];
  if (options.json) {
    bool first = true;
    std::cout << "[";
    for (const Row& row : rows) {
      std::string text = RowJson(row).dump(2);
      std::cout << (first ? "\n  " : ",\n  ");
      // Each object is dumped by itself and moved two spaces to the right to sit inside the array.
      // Line breaks within strings are escaped by dump(), so each '\n' met here is layout. With no
      // rows the output is "[]".
      for (char c : text) {
        std::cout << c;
        if (c == '\n') std::cout << "  ";
      }
      first = false;
    }
    std::cout << (first ? "]\n" : "\n]\n");
  } else {
    for (const Row& row : rows) std::cout << RowText(row) << "\n";
  }
  // With --json the summary goes to stderr, which keeps stdout a single JSON document.
  std::ostream& summary = options.json ? std::cerr : std::cout;
  summary << rows.size() << " photos:";
  const char* separator = " ";
  for (PlacementStatus status :
       {PlacementStatus::kExact, PlacementStatus::kInterpolated,
        PlacementStatus::kTrackEnd, PlacementStatus::kOutside,
        PlacementStatus::kNoTime, PlacementStatus::kHasPosition,
        PlacementStatus::kOverwritten, PlacementStatus::kUnreadable}) {
    summary << separator << counts[status] << " "
            << PlacementStatusName(status);
    separator = ", ";
  }
  summary << "\n";
  size_t in_zone = 0;
  for (const Row& row : rows) {
    if (row.placement.time && row.placement.time->source != ZoneSource::kPhoto)
      ++in_zone;
  }
  if (in_zone > 0) {
    summary << "Times without their own zone (" << in_zone << ") were read in "
            << TerminalText(ZoneName(settings.zones)) << ".\n";
  }
  // The error can change with time when there is a drift, so it is worked out at the time of the
  // first row, or at 0 when that row has no time or there are no rows.
  if (!settings.clock.IsZero()) {
    summary << "Camera clock corrected: "
            << ClockOffsetText(std::llround(settings.clock.ErrorAt(
                   rows.empty() || !rows.front().placement.time
                       ? 0
                       : rows.front().placement.time->utc_ms)))
            << " ahead";
    if (settings.clock.DriftSecondsPerDay() != 0) {
      char drift[64];
      std::snprintf(drift, sizeof drift,
                    " at the first photo, drifting %+.2f s a day",
                    settings.clock.DriftSecondsPerDay());
      summary << drift;
    }
    summary << ".\n";
  }
  if (shift) {
    summary << ZoneHintText(*shift, timed, rows, settings.zones) << "\n";
  }
  size_t to_write = 0;
  // This counts the rows whose placement calls for a sidecar. A real run can create or change
  // fewer, since a sidecar may turn out to be unchanged or be refused.
  for (const Row& row : rows) to_write += row.placement.Writes() ? 1 : 0;
  if (!options.write) {
    summary << "Dry run: nothing written. " << to_write
            << " sidecars would be written; add --write to write them.\n";
  } else {
    summary << "Written: " << created << " sidecars created, " << changed
            << " changed";
    if (refused > 0) summary << ", " << refused << " not written";
    summary << ".\n";
    if (journal) {
      summary << "Journal: " << TerminalText(ToUtf8(journal->path().string()))
              << " (undo with: rideridu-cli geotag --undo "
              << TerminalText(ToUtf8(journal->path().string())) << ")\n";
    }
  }
  // The page needs no --write. It is skipped after interrupted writing, while the report above is
  // still printed.
  if (!options.preview.empty() && !interrupted_writing) {
    std::vector<PreviewPhoto> shown;
    for (const Row& row : rows) {
      const Placement& p = row.placement;
      if (!PreviewShows(p.status)) continue;
      PreviewPhoto photo{.file = row.file,
                         .shown_path = row.relative,
                         .status = p.status,
                         .datetime = row.datetime,
                         .offset = row.offset,
                         .camera = row.camera};
      // A photograph that gets a position is drawn at its new place, and one that keeps its own
      // position is drawn there.
      if (p.Writes()) {
        photo.latitude_e7 = p.match.place.latitude_e7;
        photo.longitude_e7 = p.match.place.longitude_e7;
        photo.altitude_cm = p.match.place.altitude_cm;
      } else if (p.own) {
        std::tie(photo.latitude_e7, photo.longitude_e7) = *p.own;
      }
      shown.push_back(std::move(photo));
    }
    // The track is no longer needed for matching: the page takes it over.
    auto points = std::make_shared<const TrackPoints>(
        std::move(reported.track.points));
    // The points have been moved out by now, so neither track nor reported.track may be used for
    // matching from here on.
    try {
      WriteGeotagPreview(options.preview, shown, points);
      summary << "Preview: " << TerminalText(ToUtf8(options.preview)) << " ("
              << shown.size() << " photos on the map)\n";
    } catch (const std::exception& e) {
      ReportWriteError(e, fs::path(options.preview).parent_path(),
                       options.preview);
      // A page that cannot be written makes the exit status a failure but leaves the sidecars
      // already written as they are.
      any_failed = true;
    }
  }
  // Raised only now, so that the user has seen what was written and which journal undoes it.
  if (interrupted_writing) interrupt.Raise();
  return any_failed ? kExitFailed : kExitDone;
}

constexpr const char* kFooter =
    "A dry run by default: the report says where each photograph would go, "
    "and nothing is written. With --write the positions go into XMP "
    "sidecars (the photographs themselves are never opened for writing), "
    "and a journal records every sidecar created or changed so that "
    "--undo JOURNAL puts them back byte for byte.\n"
    "Example: a camera whose clock stayed on winter time (UTC+01:00) through "
    "a summer trip in Germany, with a GPX log from a phone:\n"
    "  rideridu-cli geotag --track trip.gpx --zone +01:00 Photos/\n"
    "  rideridu-cli geotag --track trip.gpx --zone +01:00 --write Photos/\n"
    "(--zone Europe/Berlin would read the photographs in summer time, an "
    "hour off; the report names such a slip.)\n"
    "Exit status: 0 done, 1 a track, photograph or sidecar that could not be "
    "read or written, 64 wrong usage, 130 interrupted (Ctrl-C).";

}  // namespace

void AddGeotagCommand(CLI::App& app) {
  // CLI11 keeps references to these fields and writes to them while parsing, after this function
  // has returned. The callback's copy of the shared pointer keeps the struct alive until then.
  auto options = std::make_shared<GeotagOptions>();
  CLI::App* command = app.add_subcommand(
      "geotag",
      "Place photographs from GPS tracks (GPX, KML, NMEA, Google location "
      "history, FIT) by their times, and with --write record the positions "
      "in XMP sidecars.");
  command->footer(kFooter);
  AddTrackOption(command, options->tracks,
                 "A track file; repeat for several (merged). The format is "
                 "found from the content");
  // Neither this nor --track is marked as required, because --undo runs without both; RunGeotag
  // checks for them after it has dealt with an undo.
  command->add_option("PHOTO", options->photos,
                      "Photographs, videos or folders (with --recursive a "
                      "folder stands for its tree)");
  AddTreeOptions(command, options->walk);
  command->add_option(
      "--zone", options->zone,
      "The zone of photographs that do not give their own: an IANA name "
      "(Europe/Berlin, with its summer time) or a fixed offset (+02:00); "
      "default the system's zone");
  CLI::Option* offset = command->add_option(
      "--offset", options->offset,
      "The camera clock's error: +00:01:30 when it was 90 s fast (ahead), "
      "-00:00:45 when 45 s slow; or seconds");
  // A list option would otherwise also take the words that follow it. Limited to one value each
  // time, "--sync a.jpg=07:08:09 Photos/" leaves Photos/ to the PHOTO argument.
  command
      ->add_option("--sync", options->syncs,
                   "PHOTO=TIME: PHOTO shows a GPS or phone clock reading TIME "
                   "(2024-05-06T07:08:09, with +02:00 or Z when the clock "
                   "shows another zone than the photographs', or 07:08:09); "
                   "repeat for a clock that drifts")
      ->allow_extra_args(false)
      ->excludes(offset);
  // The upper limit is one day in seconds; the two options below allow up to 1e7 seconds, about
  // 115 days.
  command
      ->add_option("--exact", options->exact,
                   "Take a track point within this many seconds (default "
                   "10)")
      ->check(CLI::Range(0.0, 86400.0));
  command
      ->add_option("--max-gap", options->max_gap,
                   "Interpolate between points at most this many seconds "
                   "apart (default 1800)")
      ->check(CLI::Range(0.0, 1e7));
  command
      ->add_option("--max-outside", options->max_outside,
                   "Take the end point for photographs this many seconds "
                   "before or after the track (default 0)")
      ->check(CLI::Range(0.0, 1e7));
  command->add_flag("--overwrite", options->overwrite,
                    "Replace positions the photographs already have (the "
                    "report gives the distance either way)");
  command->add_flag("--write", options->write,
                    "Write the positions into XMP sidecars");
  command
      ->add_option("--sidecar-name", options->sidecar_name,
                   "Name of new sidecars: ext (NAME.EXT.xmp, the default) or "
                   "base (NAME.xmp, refused where another photograph shares "
                   "the name)")
      ->check(CLI::IsMember({"ext", "base"}));
  command->add_option(
      "--preview", options->preview,
      "Also write PAGE, an Open map of where each photograph goes, drawn "
      "over the track and coloured by status (the photographs with a "
      "position only); it needs no --write")
      ->type_name("PAGE");
  command->add_option("--journal", options->journal,
                      "Write the journal here instead of "
                      "FOLDER/.rideridu-geotag/<UTC time>.tsv");
  command->add_option("--undo", options->undo,
                      "Undo the run of this journal: restore changed "
                      "sidecars, remove created ones, and name any changed "
                      "since");
  command->add_flag("--json", options->json,
                    "Print the report as one JSON array, an object a "
                    "photograph; the counts go to stderr");
  command->add_flag("-q,--quiet", options->quiet, "No progress line");
  command
      ->add_option("--jobs", options->jobs,
                   "Photographs read at the same time at most, 1 to 64")
      ->check(CLI::Range(1, 64));
  // The exit status leaves the callback as an exception, which is how CLI11 passes a code out of
  // parsing; it is thrown for success as well. The options are captured by value as a shared
  // pointer.
  command->callback(
      [options] { throw CLI::RuntimeError(RunGeotag(*options)); });
}

}  // namespace rideridu::cli
