// The real camera photographs of tests/data/photos and what expected.tsv says
// each one holds.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rideridu::testing {

struct ExpectedPhoto {
  std::string file;
  bool has_position = false;
  std::string latitude, longitude;  // "" when none
  std::string altitude;             // the altitude text; "\"---\"" when none
  std::string camera, datetime;     // "" when none
};

// The rows of folder/expected.tsv, its columns found by their header names;
// "-" reads as none.
std::vector<ExpectedPhoto> LoadExpectedPhotos(
    const std::filesystem::path& folder);

}  // namespace rideridu::testing
