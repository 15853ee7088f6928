// "Photos.kml", KML 2.2 for Google Earth and other globes: a placemark per
// photograph with its texts and the photo itself, and the path when asked.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "exif/photo_position.h"
#include "exif/photo_reader.h"
#include "marker_sweep.h"
#include "output_result.h"

namespace rideridu {

inline constexpr const char* kKmlFileName = "Photos.kml";

// Writes Photos.kml in `folder` atomically, placemarks in file-name order;
// with `show_path` a line joins them in that order. No file without a marker.
// Throws FileError when the file cannot be written.
OutputResult WriteKmlFile(const std::filesystem::path& folder,
                          const std::vector<std::string>& file_names,
                          bool show_path, PhotoReader& reader,
                          PhotoPosition& position,
                          const SweepProgress& progress = {});

}  // namespace rideridu
