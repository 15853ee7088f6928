// The position read of a sweep against the full read: the same numbers, texts
// and errors for real photographs and builder photographs, whole, cut short
// and with flipped bytes. The fuzz corpus replays the same comparison
// (fuzz/sweep_differential_fuzzer.cc).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "exif/byte_source.h"
#include "base/file_error.h"
#include "exif/first_window_batch.h"
#include "exif/photo_reader.h"
#include "tests/support/container_builders.h"
#include "tests/support/entry_form_photos.h"
#include "tests/support/exif_builder.h"
#include "tests/support/read_photo.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;

void ExpectSamePosition(const PhotoPosition& sweep, const PhotoPosition& full) {
  EXPECT_EQ(sweep.latitude_microdegrees, full.latitude_microdegrees);
  EXPECT_EQ(sweep.longitude_microdegrees, full.longitude_microdegrees);
  EXPECT_EQ(sweep.altitude_centimetres, full.altitude_centimetres);
  EXPECT_EQ(sweep.time, full.time);
  EXPECT_EQ(sweep.camera, full.camera);
  EXPECT_EQ(sweep.datetime, full.datetime);
  EXPECT_EQ(sweep.offset, full.offset);
  EXPECT_EQ(sweep.format, full.format);
  EXPECT_EQ(sweep.position_source, full.position_source);
  EXPECT_EQ(sweep.gps_utc, full.gps_utc);
  EXPECT_EQ(sweep.thumbnail.has_value(), full.thumbnail.has_value());
}

// A sweep on a cold cache opens its photographs ahead of their reads and
// asks for their first bytes.
PhotoPosition ReadOpenedAhead(const fs::path& path) {
  PhotoReader reader('.');
  PhotoPosition position;
  position.ResetForRead();
  ByteSource source = ByteSource::OpenFileUnread(path.string());
  source.AskForFirstBytes();
  EXPECT_NO_THROW(reader.ReadPositionFrom(std::move(source), position));
  return position;
}

void ExpectSweepReadsAsFullRead(const std::string& bytes) {
  testing::ReadOutcome full = testing::ReadBytes(bytes);
  testing::ReadOutcome sweep = testing::ReadPositionOfBytes(bytes);
  EXPECT_EQ(sweep.error, full.error);
  ExpectSamePosition(sweep.position, full.position);
}

// Whole, every prefix, and every byte of the first 400 flipped.
void ExpectSameForDamagedCopies(const std::string& bytes) {
  ExpectSweepReadsAsFullRead(bytes);
  for (size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE("cut at " + std::to_string(n));
    ExpectSweepReadsAsFullRead(bytes.substr(0, n));
  }
  for (size_t i = 0; i < std::min<size_t>(bytes.size(), 400); ++i) {
    SCOPED_TRACE("flipped at " + std::to_string(i));
    std::string flipped = bytes;
    flipped[i] = static_cast<char>(~flipped[i]);
    ExpectSweepReadsAsFullRead(flipped);
  }
}

TEST(SweepDifferentialTest, BuilderPhotosReadAlike) {
  for (const testing::NamedPhoto& p : testing::EntryFormPhotos()) {
    SCOPED_TRACE(p.name);
    testing::Photo photo = p.photo;
    photo.body_bytes = 8;
    photo.panasonic = {testing::Ascii(0x6D, "Sydney")};
    ExpectSameForDamagedCopies(BuildJpeg(photo));
  }
}

TEST(SweepDifferentialTest, ContainerPhotosReadAlike) {
  for (const testing::ContainerPhoto& photo : testing::ContainerPhotos()) {
    SCOPED_TRACE(photo.name);
    ExpectSameForDamagedCopies(photo.bytes);
  }
}

// The real files of every container kind, through their files, and their
// first kilobytes cut and flipped from memory.
TEST(SweepDifferentialTest, RealFormatsReadAlike) {
  const fs::path folder = RIDERIDU_FORMATS_DATA;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == "README.md" || name == "expected.tsv") continue;
    SCOPED_TRACE(name);
    PhotoReader reader('.');
    PhotoPosition full, sweep;
    EXPECT_NO_THROW(reader.ReadPhoto(entry.path().string(), full));
    EXPECT_NO_THROW(reader.ReadPosition(entry.path().string(), sweep));
    ExpectSamePosition(sweep, full);
    ExpectSamePosition(ReadOpenedAhead(entry.path()), full);
    std::string bytes = testing::ReadFile(entry.path());
    bytes.resize(std::min<size_t>(bytes.size(), 600));
    ExpectSameForDamagedCopies(bytes);
  }
}

TEST(SweepDifferentialTest, RealPhotosReadAlikeThroughTheirFiles) {
  const fs::path folder = RIDERIDU_SHARED_PHOTOS;
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  int photos = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (extension != ".jpg" && extension != ".jpeg") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++photos;
    PhotoReader reader('.');
    PhotoPosition full, sweep;
    full.ResetForRead();
    sweep.ResetForRead();
    EXPECT_NO_THROW(reader.ReadPhoto(entry.path().string(), full));
    EXPECT_NO_THROW(reader.ReadPosition(entry.path().string(), sweep));
    ExpectSamePosition(sweep, full);
    ExpectSamePosition(ReadOpenedAhead(entry.path()), full);
    // The Exif part, cut and flipped, from memory.
    std::string bytes = testing::ReadFile(entry.path());
    bytes.resize(std::min<size_t>(bytes.size(), 1200));
    ExpectSameForDamagedCopies(bytes);
  }
  EXPECT_GT(photos, 20);
}

// A sweep on a cold cache reads the first bytes of many photographs with one
// request: every real file, in batches smaller than the whole so that they go
// in parts, one opened the usual way among them; and the same through a batch
// the system refuses, where each file asks for its first bytes on its own.
TEST(SweepDifferentialTest, RealFilesReadAlikeWithTheirFirstBytesReadTogether) {
  std::vector<fs::path> paths;
  for (const fs::path& folder :
       {fs::path(RIDERIDU_SHARED_PHOTOS), fs::path(RIDERIDU_FORMATS_DATA)}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name != "README.md" && name != "expected.tsv")
        paths.push_back(entry.path());
    }
  }
  ASSERT_GT(paths.size(), 20u);
  for (const size_t most : {size_t{8}, testing::kMoreThanABatchTakes}) {
    SCOPED_TRACE("batches of " + std::to_string(most));
    std::vector<ByteSource> sources;
    for (size_t i = 0; i < paths.size(); ++i) {
      sources.push_back(i == 3 ? ByteSource::OpenFile(paths[i].string())
                               : ByteSource::OpenFileUnread(paths[i].string()));
    }
    std::vector<ByteSource*> batch;
    for (ByteSource& source : sources) batch.push_back(&source);
    FirstWindowBatch(most).Load(batch);

    for (size_t i = 0; i < paths.size(); ++i) {
      SCOPED_TRACE(paths[i].filename().string());
      PhotoReader reader('.');
      PhotoPosition full, batched;
      full.ResetForRead();
      batched.ResetForRead();
      EXPECT_NO_THROW(reader.ReadPhoto(paths[i].string(), full));
      EXPECT_NO_THROW(reader.ReadPositionFrom(std::move(sources[i]), batched));
      ExpectSamePosition(batched, full);
    }
  }
}

}  // namespace
}  // namespace rideridu
