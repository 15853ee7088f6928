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
  record.name = ShownName(MarkerName(relative_path), NameEscapes::kUndecodable);
  record.camera = position.camera;
  record.link = JoinLink(link_base, relative_path);
  record.photo_path = photos.root / relative_path;
  return record;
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
  if (sweep.marker_count > 0 && !sweep.cancelled) {
    writer.WriteTail([&file](std::string_view piece) { file.Write(piece); });
  }
  FinishOutput(sweep, static_cast<int>(photo_count), outside_dates, file, "",
               written_line, target.cannot_line, result);
  return result;
}

}  // namespace rideridu
