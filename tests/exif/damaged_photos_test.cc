// The reader over damaged photographs: real camera photographs cut short and
// with bytes of their Exif segment flipped, and the inputs that fuzzing once
// broke the reader with. Every read must end in a listing, the no-Exif notice
// or a FileError/ConversionError; any other exception fails here and memory
// faults show in the sanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "exif/byte_source.h"
#include "base/file_error.h"
#include "exif/photo_listing.h"
#include "exif/photo_position.h"
#include "exif/photo_reader.h"
#include "tests/support/exif_builder.h"
#include "tests/support/read_photo.h"

namespace rideridu {
namespace {

using testing::AltitudeOf;
using testing::LatitudeOf;
using testing::LongitudeOf;

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& folder, bool jpeg_only) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (jpeg_only && ext != ".jpg" && ext != ".jpeg") continue;
    if (!jpeg_only && ext == ".md") continue;
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<fs::path> RealPhotos() {
  return FilesIn(RIDERIDU_SHARED_PHOTOS, true);
}

// What one read came to, with enough of it kept to compare two reads.
struct Outcome {
  enum Kind { kListing, kNotice, kError } kind;
  std::vector<std::string> lines;
  std::string stats_text;
  PhotoPosition position;
};

// Checks that a read ended in one of the three allowed ways, each well formed.
void ExpectAllowed(const Outcome& outcome, const PhotoReader& reader) {
  const PhotoListing& listing = reader.listing();
  switch (outcome.kind) {
    case Outcome::kListing:
      EXPECT_TRUE(listing.completed);
      EXPECT_EQ(listing.list_height,
                kListItemHeight * (static_cast<int>(listing.lines.size()) + 1));
      EXPECT_NE(listing.stats_text.find("Total tags found="),
                std::string::npos);
      break;
    case Outcome::kNotice:
      if (listing.completed) {
        // Another container's notes or XMP lines follow the notice (or an
        // XMP file has none): the summary and height of a listing.
        EXPECT_EQ(listing.list_height,
                  kListItemHeight *
                      (static_cast<int>(listing.lines.size()) + 1));
        break;
      }
      // Cut within its first two bytes, a file is no JPEG at all: a shorter
      // notice that says so.
      ASSERT_EQ(listing.lines.size(), listing.not_jpeg ? 3u : 5u);
      EXPECT_EQ(listing.lines.back().text, "No Exif data was found!");
      EXPECT_EQ(listing.list_height, kNoExifListHeight);
      break;
    case Outcome::kError:
      EXPECT_FALSE(listing.completed);
      break;
  }
}

// Reads one photograph, from memory or through a file; an exception other than
// the reader's two error types propagates and fails the test.
Outcome Read(const std::string& bytes,
             const std::optional<fs::path>& through_file = {}) {
  PhotoReader reader('.');
  Outcome outcome{Outcome::kError, {}, {}, {}};
  outcome.position.ResetForRead();
  try {
    if (through_file) {
      testing::WriteFile(*through_file, bytes);
      reader.ReadPhoto(through_file->string(), outcome.position);
    } else {
      reader.ReadPhotoFrom(ByteSource::FromBytes(bytes), outcome.position);
    }
    outcome.kind =
        reader.listing().exif_found ? Outcome::kListing : Outcome::kNotice;
  } catch (const FileError& e) {
    EXPECT_STRNE(e.what(), "");
  } catch (const ConversionError& e) {
    EXPECT_STRNE(e.what(), "");
  }
  ExpectAllowed(outcome, reader);
  for (const ListingLine& line : reader.listing().lines)
    outcome.lines.push_back(line.text);
  outcome.stats_text = reader.listing().stats_text;
  return outcome;
}

void ExpectSameRead(const Outcome& a, const Outcome& b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(a.stats_text, b.stats_text);
  EXPECT_EQ(LatitudeOf(a.position), LatitudeOf(b.position));
  EXPECT_EQ(LongitudeOf(a.position), LongitudeOf(b.position));
  EXPECT_EQ(AltitudeOf(a.position), AltitudeOf(b.position));
  EXPECT_EQ(a.position.camera, b.position.camera);
  EXPECT_EQ(a.position.datetime, b.position.datetime);
}

// The Exif segment's first byte (its FF) and one past its end, found by walking
// the marker segments; nullopt when the photograph has none.
struct Span {
  size_t begin, end;
};
std::optional<Span> ExifSegment(const std::string& b) {
  size_t pos = 2;
  while (pos + 4 <= b.size() && static_cast<uint8_t>(b[pos]) == 0xFF) {
    uint8_t code = static_cast<uint8_t>(b[pos + 1]);
    if (code == 0xDA || code == 0xD9) break;
    size_t length = static_cast<uint8_t>(b[pos + 2]) << 8 |
                    static_cast<uint8_t>(b[pos + 3]);
    if (code == 0xE1 &&
        b.compare(pos + 4, 6, std::string("Exif\0\0", 6)) == 0) {
      return Span{pos, std::min(b.size(), pos + 2 + length)};
    }
    pos += 2 + length;
  }
  return std::nullopt;
}

TEST(DamagedPhotosTest, CutShortAtASpreadOfLengths) {
  ASSERT_FALSE(RealPhotos().empty()) << RIDERIDU_SHARED_PHOTOS;
  testing::TempFolder folder;
  for (const fs::path& path : RealPhotos()) {
    SCOPED_TRACE(path.filename().string());
    const std::string whole = testing::ReadFile(path);
    const Outcome full = Read(whole);
    // Through a file too: large photographs go past the byte source's window.
    ExpectSameRead(full, Read(whole, folder.path() / "whole.jpg"));

    // Every length through the first markers, then a spread over the Exif
    // segment, then a few over the image data.
    std::vector<size_t> cuts;
    for (size_t n = 0; n <= 48; ++n) cuts.push_back(n);
    std::optional<Span> exif = ExifSegment(whole);
    if (exif) {
      for (size_t i = 0; i <= 150; ++i) {
        cuts.push_back(exif->begin + (exif->end - exif->begin) * i / 150);
      }
    }
    for (size_t i = 1; i <= 8; ++i) cuts.push_back(whole.size() * i / 9);
    for (size_t cut : cuts) {
      if (cut > whole.size()) continue;
      SCOPED_TRACE("cut at " + std::to_string(cut));
      Outcome outcome = Read(whole.substr(0, cut));
      // What the reader needs lies inside the Exif segment, so a cut after it
      // changes nothing.
      if (exif && cut >= exif->end) ExpectSameRead(full, outcome);
    }
    // One cut in the Exif segment read through a file, as the program does.
    if (exif) {
      std::string cut = whole.substr(0, (exif->begin + exif->end) / 2);
      ExpectSameRead(Read(cut), Read(cut, folder.path() / "cut.jpg"));
    }
  }
}

TEST(DamagedPhotosTest, FlippedBytesInTheExifSegment) {
  ASSERT_FALSE(RealPhotos().empty()) << RIDERIDU_SHARED_PHOTOS;
  for (const fs::path& path : RealPhotos()) {
    SCOPED_TRACE(path.filename().string());
    const std::string whole = testing::ReadFile(path);
    std::optional<Span> exif = ExifSegment(whole);
    if (!exif) continue;
    // Seeded by the name, so a failure replays the same bytes.
    std::mt19937 random(static_cast<uint32_t>(
        std::hash<std::string>{}(path.filename().string())));
    std::uniform_int_distribution<size_t> position(exif->begin, exif->end - 1);
    std::uniform_int_distribution<int> flips(1, 8), mask(1, 255);
    for (int variant = 0; variant < 300; ++variant) {
      std::string damaged = whole.substr(0, exif->end + 16);
      std::string where;
      for (int n = flips(random); n > 0; --n) {
        size_t at = position(random);
        damaged[at] = static_cast<char>(damaged[at] ^ mask(random));
        where += " " + std::to_string(at);
      }
      SCOPED_TRACE("bytes flipped at" + where);
      Read(damaged);
    }
  }
}

// Cut and hostile-sized inputs of every container (tests/data/fuzz), and any
// input that once crashed, hung or tripped a sanitizer.
TEST(DamagedPhotosTest, FuzzRegressionInputs) {
  std::vector<fs::path> inputs = FilesIn(RIDERIDU_FUZZ_REGRESSIONS, false);
  // The inputs are kept in the repository: none found is a broken checkout or
  // a moved folder, not a reason to pass.
  ASSERT_FALSE(inputs.empty()) << RIDERIDU_FUZZ_REGRESSIONS;
  for (const fs::path& path : inputs) {
    SCOPED_TRACE(path.filename().string());
    Read(testing::ReadFile(path));
  }
}

}  // namespace
}  // namespace rideridu
