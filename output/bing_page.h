// The Bing map page: one HTML file per style in the photographs' folder with a
// pushpin per photograph that carries a position.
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

// "BingSatelliteMap.htm" for style 0 ... "OSMap.htm" for 3; a style outside 0
// to 3 gives the name of style 0.
std::string BingMapFileName(int style);

// A coordinate text written back as "####.00000": -0.1234567 gives "-.12346".
// Throws ConversionError when the text is not a decimal number.
std::string BingCoordinate(const std::string& text);

// The pieces of the page, each made of whole lines ending in "\r\n". The marker
// line throws ConversionError (before anything is written) when a coordinate
// is not a decimal number.
std::string BingPageHead(const MapPageOptions& options);
std::string BingMarkerLine(int index, const std::string& name,
                           const PhotoPosition& position);
std::string BingPageTail(const MapPageOptions& options);

// As GoogleMapSelect, for the Bing page.
OutputResult BingMapSelect(const std::filesystem::path& folder,
                           const std::vector<std::string>& file_names,
                           const MapPageOptions& options, PhotoReader& reader,
                           PhotoPosition& position,
                           const SweepProgress& progress = {});

}  // namespace rideridu
