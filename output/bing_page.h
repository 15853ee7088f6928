// The Bing map page: one HTML file per style with a pushpin per photograph
// that carries a position.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "page_template.h"
#include "writer_frame.h"

namespace rideridu {

// "BingSatelliteMap.htm" for style 0 ... "OSMap.htm" for 3; a style outside 0
// to 3 gives the name of style 0.
std::string BingMapFileName(int style);

// A coordinate in the page's "####.00000" form, rounded half away from zero:
// -123457 microdegrees gives "-.12346", 0.5 degrees ".50000", and a value
// that rounds to zero has no sign.
std::string BingCoordinate(int64_t microdegrees);

// The page from output/templates/bing_page.html, every line ending in "\r\n".
class BingPageWriter : public RecordWriter {
 public:
  explicit BingPageWriter(const OutputOptions& options);
  std::string Head() override;
  std::string Record(const MarkerRecord& record) override;
  std::string Tail() override;

 private:
  PageTemplate page_;
  bool show_path_;
  bool path_broken_ = false;
};

// As GoogleMapSelect, for the Bing page.
OutputResult BingMapSelect(const PhotoSet& photos,
                           const std::filesystem::path& file,
                           const OutputOptions& options = {},
                           const SweepControl& control = {});

}  // namespace rideridu
