// Where --output and the window's Save As put a file.
#include "output/output_path.h"

#include <gtest/gtest.h>

#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;

TEST(OutputPathTest, AFolderReceivesTheUsualNameAndAFileNameIsKept) {
  testing::TempFolder folder;
  const fs::path photos = folder.path() / "photos";
  const fs::path out = folder.path() / "out";
  fs::create_directory(out);
  struct Case {
    fs::path output;
    fs::path expected;
  };
  // An empty output means the photo folder. A trailing slash marks a folder even when it does not
  // exist, as with "new/". A bare "trip.gpx" stays relative and is not moved into the photo
  // folder.
  for (const Case& c : {
           Case{"", photos / "Data.gpx"},
           Case{out, out / "Data.gpx"},
           Case{out.string() + "/", out / "Data.gpx"},
           Case{folder.path() / "new/", folder.path() / "new/Data.gpx"},
           Case{out / "trip.gpx", out / "trip.gpx"},
           Case{"trip.gpx", "trip.gpx"},
       }) {
    SCOPED_TRACE(c.output.string());
    // Both sides are normalized as text, so a doubled separator makes no difference.
    EXPECT_EQ(OutputFilePath(photos, c.output, "Data.gpx").lexically_normal(),
              c.expected.lexically_normal());
  }
}

}  // namespace
}  // namespace rideridu
