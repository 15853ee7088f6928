// The one frame every output is written in.
#include "writer_frame.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

#include "base/atomic_file.h"
#include "exif/utc_time.h"
#include "photo_link.h"
#include "running_distance.h"
#include "sweep/photo_files.h"

namespace rideridu {
namespace {

// The GPS time, which is UTC, as the record's date-time.
std::optional<DateTime> GpsUtcDateTime(std::optional<int64_t> seconds) {
  if (!seconds) return std::nullopt;
  const UtcParts p = UtcPartsOf(*seconds);
  return DateTime{p.year, p.month, p.day, p.hour, p.minute, p.second, 0};
}

MarkerRecord MakeRecord(const PhotoSet& photos, const std::string& link_base,
                        const std::string& relative_path,
                        const PhotoPosition& position) {
  MarkerRecord record;
  record.latitude_microdegrees = *position.latitude_microdegrees;
  record.longitude_microdegrees = *position.longitude_microdegrees;
  record.altitude_centimetres = position.altitude_centimetres;
  record.taken = ParseExifDateTime(position.datetime, position.offset);
  record.gps_utc = GpsUtcDateTime(position.gps_utc);
  record.datetime_text = position.datetime;
  record.time = position.time;
  record.name = ShownName(MarkerName(relative_path), NameEscapes::kUndecodable);
  record.camera = position.camera;
  record.link = JoinLink(link_base, relative_path);
  record.photo_path = photos.root / relative_path;
  return record;
}

// Applies `privacy` to a record: coarsens it and drops its altitude, times
// and camera as asked. False when it is to be hidden: its position, or the
// centre of its cell, lies in a zone.
bool KeepPrivately(const PrivacyOptions& privacy, MarkerRecord& record) {
  if (InPrivacyZone(privacy.zones, record.latitude(), record.longitude())) {
    return false;
  }
  if (privacy.coarsen_km > 0) {
    CoarsenMicrodegrees(privacy.coarsen_km, record.latitude_microdegrees,
                        record.longitude_microdegrees);
    record.altitude_centimetres.reset();
    if (InPrivacyZone(privacy.zones, record.latitude(), record.longitude())) {
      return false;
    }
  }
  if (privacy.no_times) {
    record.taken.reset();
    record.gps_utc.reset();
    record.datetime_text.clear();
    record.time.clear();
  }
  if (privacy.no_camera) record.camera.clear();
  return true;
}

}  // namespace

namespace {

// 'A file "x" has been created in the folder containing the photographs', or
// in the folder it went to when that is another.
std::string WrittenLine(const std::filesystem::path& file,
                        const std::filesystem::path& photo_root) {
  const std::string created =
      "A file \"" + file.filename().string() + "\" has been created in the ";
  const std::filesystem::path folder = file.parent_path().empty()
                                           ? std::filesystem::path(".")
                                           : file.parent_path();
  std::error_code ec;
  if (std::filesystem::equivalent(folder, photo_root, ec))
    return created + "folder containing the photographs";
  return created + "folder " + folder.string();
}

}  // namespace

OutputResult WriteOutput(const PhotoSet& photos, const OutputTarget& target,
                         RecordWriter& writer, const FrameOptions& options,
                         const SweepControl& control) {
  OutputResult result;
  result.file_name = target.file.filename().string();
  result.path = target.file;
  const std::string head = writer.Head();
  const std::string written_line =
      target.announce_written ? WrittenLine(target.file, photos.root) : "";
  // Created before the sweep, so an unwritable folder is reported at once.
  AtomicFile file(target.file);
  file.Write(head);
  const std::filesystem::path output_folder = target.file.parent_path();
  const std::string link_base =
      LinkBase(photos.root, output_folder.empty() ? "." : output_folder);

  RunningDistance distance;
  int index = 0;
  const PrivacyOptions& privacy = options.privacy;
  bool hidden_before = false;  // a photograph in a zone since the last marker
  std::optional<std::pair<double, double>> last;
  const auto write = [&](MarkerRecord& record) {
    record.index = index++;
    if (privacy.no_names) {
      record.name = "Photo " + std::to_string(index);
      record.link.clear();
    }
    record.path_break =
        last && (hidden_before ||
                 CrossesPrivacyZone(privacy.zones, last->first, last->second,
                                    record.latitude(), record.longitude()));
    hidden_before = false;
    last = {record.latitude(), record.longitude()};
    record.distance_metres =
        distance.Next(record.latitude(), record.longitude());
    file.Write(writer.Record(record));
  };
  // In kTime order the photographs in zones are held too, so that a path
  // breaks where they were.
  struct Held {
    MarkerRecord record;
    bool hidden;
  };
  std::vector<Held> held;
  int outside_dates = 0;
  int hidden_by_zones = 0;
  SweepResult sweep = SweepMarkers(
      photos,
      [&](const std::string& relative_path, const PhotoPosition& position) {
        MarkerRecord record =
            MakeRecord(photos, link_base, relative_path, position);
        if (!options.dates.Contains(record.taken)) {
          ++outside_dates;
          return;
        }
        const bool hidden = !KeepPrivately(privacy, record);
        hidden_by_zones += hidden;
        if (options.order == MarkerOrder::kTime) {
          held.push_back({std::move(record), hidden});
        } else if (hidden) {
          hidden_before = true;
        } else {
          write(record);
        }
      },
      {.keep_zero = options.keep_zero, .jobs = options.jobs}, control);
  if (!sweep.cancelled && options.order == MarkerOrder::kTime) {
    std::stable_sort(held.begin(), held.end(),
                     [](const Held& x, const Held& y) {
                       const MarkerRecord& a = x.record;
                       const MarkerRecord& b = y.record;
                       if (a.taken.has_value() != b.taken.has_value()) {
                         return a.taken.has_value();
                       }
                       return a.taken && ClockBefore(*a.taken, *b.taken);
                     });
    for (Held& one : held) {
      if (one.hidden) {
        hidden_before = true;
      } else {
        write(one.record);
      }
    }
  }
  sweep.marker_count -= outside_dates + hidden_by_zones;
  writer.SetHiddenByZones(hidden_by_zones);
  // Photographs the walk left out were given to the run as much as the rest.
  size_t photo_count = photos.paths.size();
  for (const WalkSkip& skip : photos.skipped) photo_count += !skip.folder;
  if (sweep.marker_count > 0 && !sweep.cancelled) {
    writer.WriteTail([&file](std::string_view piece) { file.Write(piece); });
  }
  FinishOutput(sweep, static_cast<int>(photo_count), outside_dates, file, "",
               written_line, target.cannot_line, result);
  if (hidden_by_zones > 0 && !result.cancelled) {
    // Counted, never named: the names would say where the zone is.
    result.message += "\n" + std::to_string(hidden_by_zones) +
                      (hidden_by_zones == 1 ? " photo" : " photos") +
                      " in privacy zones " +
                      (hidden_by_zones == 1 ? "was" : "were") + " left out";
  }
  return result;
}

}  // namespace rideridu
