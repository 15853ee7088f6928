// The one frame every output is written in.
#include "writer_frame.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "base/atomic_file.h"
#include "photo_link.h"
#include "running_distance.h"
#include "sweep/photo_files.h"

namespace rideridu {
namespace {

MarkerRecord MakeRecord(const PhotoSet& photos, const std::string& link_base,
                        const std::string& relative_path,
                        const PhotoPosition& position) {
  MarkerRecord record;
  record.latitude_microdegrees = *position.latitude_microdegrees;
  record.longitude_microdegrees = *position.longitude_microdegrees;
  record.altitude_centimetres = position.altitude_centimetres;
  record.taken = ParseExifDateTime(position.datetime, position.offset);
  record.gps_utc = ParseUtcDateTime(position.gps_utc);
  record.datetime_text = position.datetime;
  record.time = position.time;
  record.name = ShownName(MarkerName(relative_path));
  record.camera = position.camera;
  record.link = JoinLink(link_base, relative_path);
  record.photo_path = photos.root / relative_path;
  return record;
}

}  // namespace

std::string CreatedInFolderLine(const std::filesystem::path& file) {
  return "A file \"" + file.filename().string() +
         "\" has been created in the folder containing the photographs";
}

namespace {

// The written line as it stands, unless it claims the photographs' folder for
// a file written elsewhere: then it names the folder the file is in.
std::string WrittenLine(const OutputTarget& target,
                        const std::filesystem::path& photo_root) {
  if (target.written_line != CreatedInFolderLine(target.file))
    return target.written_line;
  const std::filesystem::path folder = target.file.parent_path().empty()
                                           ? std::filesystem::path(".")
                                           : target.file.parent_path();
  std::error_code ec;
  if (std::filesystem::equivalent(folder, photo_root, ec))
    return target.written_line;
  return "A file \"" + target.file.filename().string() +
         "\" has been created in the folder " + folder.string();
}

}  // namespace

OutputResult WriteOutput(const PhotoSet& photos, const OutputTarget& target,
                         RecordWriter& writer, const FrameOptions& options,
                         const SweepControl& control) {
  OutputResult result;
  result.file_name = target.file.filename().string();
  result.path = target.file;
  const std::string head = writer.Head();
  const std::string written_line = WrittenLine(target, photos.root);
  // Created before the sweep, so an unwritable folder is reported at once.
  AtomicFile file(target.file);
  file.Write(head);
  const std::filesystem::path output_folder = target.file.parent_path();
  const std::string link_base =
      LinkBase(photos.root, output_folder.empty() ? "." : output_folder);

  RunningDistance distance;
  int index = 0;
  const auto write = [&](MarkerRecord& record) {
    record.index = index++;
    record.distance_metres =
        distance.Next(record.latitude(), record.longitude());
    file.Write(writer.Record(record));
  };
  std::vector<MarkerRecord> held;
  int outside_dates = 0;
  SweepResult sweep = SweepMarkers(
      photos,
      [&](const std::string& relative_path, const PhotoPosition& position) {
        MarkerRecord record =
            MakeRecord(photos, link_base, relative_path, position);
        if (!options.dates.Contains(record.taken)) {
          ++outside_dates;
          return;
        }
        if (options.order == MarkerOrder::kTime) {
          held.push_back(std::move(record));
        } else {
          write(record);
        }
      },
      {.keep_zero = options.keep_zero, .jobs = options.jobs}, control);
  if (!sweep.cancelled && options.order == MarkerOrder::kTime) {
    std::stable_sort(held.begin(), held.end(),
                     [](const MarkerRecord& a, const MarkerRecord& b) {
                       if (a.taken.has_value() != b.taken.has_value()) {
                         return a.taken.has_value();
                       }
                       return a.taken && ClockBefore(*a.taken, *b.taken);
                     });
    for (MarkerRecord& record : held) write(record);
  }
  sweep.marker_count -= outside_dates;
  // Photographs the walk left out were given to the run as much as the rest.
  size_t photo_count = photos.paths.size();
  for (const WalkSkip& skip : photos.skipped) photo_count += !skip.folder;
  FinishOutput(sweep, static_cast<int>(photo_count), file,
               sweep.marker_count > 0 && !sweep.cancelled ? writer.Tail() : "",
               written_line, target.cannot_line, result);
  if (outside_dates > 0 && sweep.marker_count == 0 && !sweep.cancelled) {
    const std::string no_gps = "No GPS data present";
    if (const size_t at = result.message.find(no_gps);
        at != std::string::npos) {
      result.message.replace(
          at, no_gps.size(),
          "No photograph with a position was taken within the dates");
    }
  }
  return result;
}

}  // namespace rideridu
