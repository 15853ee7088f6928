// The table of outputs: each row names its command, files, key and writer,
// and the writer honours the choices the row says it takes.
#include "output/output_kinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using namespace testing;

TEST(OutputKindsTest, EachRowNamesItsCommandFilesAndKey) {
  std::set<std::string_view> commands;
  for (const OutputKind* kind : OutputKinds()) {
    SCOPED_TRACE(std::string(kind->command));
    EXPECT_TRUE(commands.insert(kind->command).second);
    EXPECT_EQ(FindOutputKind(kind->command), kind);
    // A style out of range names style 0's file, as a hand-edited settings
    // file may hold any number.
    EXPECT_EQ(kind->file_name(kind->style_count()), kind->file_name(0));
    EXPECT_EQ(kind->file_name(-1), kind->file_name(0));
    std::set<std::string> names;
    for (int style = 0; style < kind->style_count(); ++style) {
      names.insert(kind->file_name(style));
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(kind->style_count()));
    EXPECT_FALSE(kind->save_filter.empty());
    EXPECT_FALSE(kind->save_as_text.empty());
  }
  EXPECT_EQ(OutputKinds().size(), 6u);
  EXPECT_EQ(FindOutputKind("nothing"), nullptr);
  EXPECT_EQ(kGoogleMap.style_count(), 5);
  EXPECT_EQ(kBingMap.style_count(), 4);
  EXPECT_EQ(kGoogleMap.key_file_name, "googleKey.txt");
  EXPECT_EQ(kBingMap.key_file_name, "bingKey.txt");
  EXPECT_EQ(kBingMap.file_name(3), "OSMap.htm");
  for (const OutputKind* kind :
       {&kOpenMap, &kGpxData, &kKmlFile, &kGeoJsonFile})
    EXPECT_FALSE(kind->needs_key()) << kind->command;
}

TEST(OutputKindsTest, EachWriterWritesTheFileItsRowNamesWithItsChoices) {
  TempFolder folder;
  WriteFile(folder.path() / "a.jpg",
            BuildJpeg(GeotaggedPhoto(48.2, 16.37, 170.0)));
  WriteFile(folder.path() / "b.jpg",
            BuildJpeg(GeotaggedPhoto(48.3, 16.4, std::nullopt)));
  const PhotoSet photos{folder.path(), {"a.jpg", "b.jpg"}};
  for (const OutputKind* kind : OutputKinds()) {
    SCOPED_TRACE(std::string(kind->command));
    OutputOptions options;
    options.style = kind->style_count() - 1;
    options.show_path = true;
    const fs::path file = folder.path() / kind->file_name(options.style);
    const OutputResult result = kind->write(photos, file, options, {});
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.file_name, kind->file_name(options.style));
    EXPECT_EQ(result.marker_count, 2);
    // The path switch reaches every writer that takes it, KML included.
    if (kind == &kKmlFile) {
      EXPECT_NE(ReadFile(file).find("<LineString>"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace rideridu
