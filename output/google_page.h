// The Google map page: one HTML file per style with a marker per photograph
// that carries a position.
#pragma once

#include <filesystem>
#include <string>

#include "page_template.h"
#include "writer_frame.h"

namespace rideridu {

// "GoogleSatelliteMap.htm" for style 0 ... "RoadMap (no labels).htm" for 4; a
// style outside 0 to 4 gives the name of style 0.
std::string GoogleMapFileName(int style);

// The page from output/templates/google_page.html: the head up to and
// including "mkr=[];", one script line per marker, and the DrawMap function
// with the chosen style block; every line ends in "\r\n".
class GooglePageWriter : public RecordWriter {
 public:
  explicit GooglePageWriter(const OutputOptions& options);
  std::string Head() override;
  std::string Record(const MarkerRecord& record) override;
  std::string Tail() override;

 private:
  PageTemplate page_;
  bool show_path_;
  bool path_broken_ = false;
};

// Writes the page for `photos` to `page` (atomically; an earlier page of that
// name is replaced, or kept when no photograph has a position) and returns
// the message to show. Throws FileError when the page cannot be written; the
// earlier page then stays as it was.
OutputResult GoogleMapSelect(const PhotoSet& photos,
                             const std::filesystem::path& file,
                             const OutputOptions& options = {},
                             const SweepControl& control = {});

}  // namespace rideridu
