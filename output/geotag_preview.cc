// The geotag preview page.
#include "geotag_preview.h"

#include <cmath>
#include <map>
#include <vector>

#include "base/atomic_file.h"
#include "date_time.h"
#include "marker_record.h"
#include "open_map_page.h"
#include "output_options.h"
#include "photo_link.h"
#include "running_distance.h"
#include "sweep/photo_files.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;

// The statuses drawn, with their marker icons (output/marker_icons.h).
struct ShownStatus {
  PlacementStatus status;
  int marker_type;
};
// A status's place in this table is its group number: kExact is 0 and kHasPosition is 4. The
// legend names, the icons and each record's group all follow from it, so rows can be reordered
// here without touching other code. A status with no row is not drawn.
constexpr ShownStatus kShownStatuses[] = {
    {PlacementStatus::kExact, 2},         // green dot
    {PlacementStatus::kInterpolated, 1},  // blue dot
    {PlacementStatus::kTrackEnd, 3},      // yellow dot
    {PlacementStatus::kOverwritten, 0},   // red dot
    {PlacementStatus::kHasPosition, 8},   // white dot
};

// Gives the row of the status in kShownStatuses, or -1 when it has none. PreviewShows and the loop
// over the photographs both test for that, so they agree on what is drawn.
int GroupOf(PlacementStatus status) {
  for (size_t i = 0; i < std::size(kShownStatuses); ++i) {
    if (kShownStatuses[i].status == status) return static_cast<int>(i);
  }
  return -1;
}

// A bare file name has an empty parent path, which here means the current folder. The path is
// tidied as text only, so symbolic links are not resolved.
fs::path AbsoluteFolder(const fs::path& file) {
  const fs::path folder = file.parent_path();
  return fs::absolute(folder.empty() ? fs::path(".") : folder)
      .lexically_normal();
}

}  // namespace

bool PreviewShows(PlacementStatus status) { return GroupOf(status) >= 0; }

void WriteGeotagPreview(const fs::path& page,
                        std::span<const PreviewPhoto> photos,
                        std::shared_ptr<const TrackPoints> track) {
  const fs::path page_folder = AbsoluteFolder(page);
  MarkerGroups groups;
  // Names and icons are added in table order, so entry i of both lists belongs to the group number
  // GroupOf returns.
  for (const ShownStatus& shown : kShownStatuses) {
    groups.names.emplace_back(PlacementStatusName(shown.status));
    groups.marker_types.push_back(shown.marker_type);
  }
  std::vector<MarkerRecord> records;
  std::map<fs::path, std::string> link_bases;  // by the photo's folder
  RunningDistance distance;
  for (const PreviewPhoto& photo : photos) {
    const int group = GroupOf(photo.status);
    if (group < 0) continue;
    MarkerRecord record;
    // The index counts the records made so far, not the photographs seen, so a skipped photograph
    // leaves no gap in the numbering.
    record.index = static_cast<int>(records.size());
    // Ten units of 1e-7 degree make one microdegree. Dividing by 10.0 and rounding turns 481234567
    // into 48123457, where integer division would cut it to 48123456.
    record.latitude_microdegrees = std::lround(photo.latitude_e7 / 10.0);
    record.longitude_microdegrees = std::lround(photo.longitude_e7 / 10.0);
    // kNoAltitude is a marker value, not a height; copying it would show a false altitude, so the
    // optional is left empty instead.
    if (photo.altitude_cm != kNoAltitude) {
      record.altitude_centimetres = photo.altitude_cm;
    }
    record.taken = ParseExifDateTime(photo.datetime, photo.offset);
    record.datetime_text = photo.datetime;
    record.name = ShownName(MarkerName(photo.shown_path));
    record.camera = photo.camera;
    const fs::path folder = AbsoluteFolder(photo.file);
    // The link base depends only on the two folders, so it is worked out once per photo folder and
    // reused for the other photographs there.
    auto base = link_bases.find(folder);
    if (base == link_bases.end()) {
      base = link_bases.emplace(folder, LinkBase(folder, page_folder)).first;
    }
    record.link = JoinLink(base->second, photo.file.filename().string());
    record.photo_path = photo.file;
    // The running distance is fed only the photographs that are drawn, in the order given; those
    // skipped above do not count towards it.
    record.distance_metres =
        distance.Next(record.latitude(), record.longitude());
    records.push_back(std::move(record));
    // Grows in step with records, so of_record[i] is the group of records[i].
    groups.of_record.push_back(group);
  }
  OutputOptions options;
  options.track = std::move(track);
  AtomicFile file(page);
  WriteOpenMapPage(options, "Geotag preview", records, {}, {},
                   [&file](std::string_view bytes) { file.Write(bytes); },
                   &groups);
  // Commit comes last: an exception while the page is being written skips it, and an earlier page
  // is not replaced by half a new one.
  file.Commit();
}

}  // namespace rideridu
