// Reads expected.tsv of the real photographs.
#include "tests/support/expected_photos.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rideridu::testing {
namespace {

// Loads a tab-separated table into photo records. The header row is split first and gives the
// index of each needed column, so column order is free; later rows are split the same way and read
// by those indexes.
std::vector<std::string> SplitTabs(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, '\t');)
    fields.push_back(field);
  return fields;
}

}  // namespace

std::vector<ExpectedPhoto> LoadExpectedPhotos(
    const std::filesystem::path& folder) {
  std::ifstream in(folder / "expected.tsv");
  std::string line;
  std::getline(in, line);
  std::vector<std::string> header = SplitTabs(line);
  auto column = [&](const std::string& name) {
    for (size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name) return i;
    }
    // An unreadable file ends here too: its header comes out empty, so the lookup of "file"
    // throws.
    throw std::runtime_error("expected.tsv has no column " + name);
  };
  const size_t file = column("file"), has_position = column("has_position"),
               latitude = column("latitude"), longitude = column("longitude"),
               altitude = column("altitude"), camera = column("camera"),
               datetime = column("datetime");
  auto none_as_empty = [](const std::string& s) {
    return s == "-" ? std::string() : s;
  };
  std::vector<ExpectedPhoto> photos;
  while (std::getline(in, line)) {
    std::vector<std::string> f = SplitTabs(line);
    // Keeps the indexes below in range and passes over blank lines. An empty last field counts as
    // missing: "a\tb\t" splits into two fields, not three.
    if (f.size() < header.size()) continue;
    // The altitude keeps its text as written, even "-".
    photos.push_back({f[file], f[has_position] == "yes",
                      none_as_empty(f[latitude]), none_as_empty(f[longitude]),
                      f[altitude], none_as_empty(f[camera]),
                      none_as_empty(f[datetime])});
  }
  return photos;
}

}  // namespace rideridu::testing
