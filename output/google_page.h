// The Google map page: one HTML file per style in the photographs' folder with
// a marker per photograph that carries a position.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "exif/photo_position.h"
#include "exif/photo_reader.h"
#include "map_page_options.h"
#include "marker_sweep.h"
#include "output_result.h"

namespace rideridu {

// "GoogleSatelliteMap.htm" for style 0 ... "RoadMap (no labels).htm" for 4; a
// style outside 0 to 4 gives the name of style 0.
std::string GoogleMapFileName(int style);

// The pieces of the page, each made of whole lines ending in "\r\n": the head
// up to and including "mkr=[];", one marker line, and the rest of the page.
std::string GooglePageHead(const MapPageOptions& options);
std::string GoogleMarkerLine(int index, const std::string& name,
                             const PhotoPosition& position);
std::string GooglePageTail(const MapPageOptions& options);

// Writes the page for `file_names` in `folder` (atomically; an earlier page of
// that name is replaced, or removed when no photograph has a position) and
// returns the message to show. Throws FileError when the page cannot be
// written; the earlier page then stays as it was.
OutputResult GoogleMapSelect(const std::filesystem::path& folder,
                             const std::vector<std::string>& file_names,
                             const MapPageOptions& options, PhotoReader& reader,
                             PhotoPosition& position,
                             const SweepProgress& progress = {});

}  // namespace rideridu
