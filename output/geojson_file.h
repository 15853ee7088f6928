// "Photos.geojson": the photographs' positions as an RFC 7946 FeatureCollection
// of Points, with their texts as properties, for GIS programs and web maps.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "exif/photo_position.h"
#include "exif/photo_reader.h"
#include "marker_sweep.h"
#include "output_result.h"

namespace rideridu {

inline constexpr const char* kGeoJsonFileName = "Photos.geojson";

// The text as a JSON string with its quotation marks, in UTF-8 (bytes read as
// UTF-8 when valid, as Windows-1252 otherwise).
std::string JsonString(std::string_view bytes);

// A plain decimal number text in JSON's form, which wants a digit on both
// sides of the point: ".5" is 0.5 there, and "-.5" is -0.5.
std::string JsonNumber(std::string text);

// Writes Photos.geojson in `folder` atomically, features in file-name order.
// No file without a marker. Throws FileError when it cannot be written.
OutputResult WriteGeoJsonFile(const std::filesystem::path& folder,
                              const std::vector<std::string>& file_names,
                              PhotoReader& reader, PhotoPosition& position,
                              const SweepProgress& progress = {});

}  // namespace rideridu
