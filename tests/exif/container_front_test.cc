// Every container front end over built files: the position, format and
// source they report, in both byte orders and each layout a front end must
// know; every cut of every file and hostile sizes never give another
// position.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "exif/photo_reader.h"
#include "tests/support/container_builders.h"
#include "tests/support/exif_builder.h"
#include "tests/support/read_photo.h"

namespace rideridu {
namespace {

using testing::ContainerPhoto;
using testing::ReadOutcome;

std::string SourceText(PositionSource source) {
  const std::string_view name = PositionSourceName(source);
  return name.empty() ? "none" : std::string(name);
}

TEST(ContainerFrontTest, EachContainerGivesItsPositionFormatAndSource) {
  for (const ContainerPhoto& photo : testing::ContainerPhotos()) {
    SCOPED_TRACE(photo.name);
    ReadOutcome full = testing::ReadBytes(photo.bytes);
    EXPECT_EQ(full.error, "");
    EXPECT_EQ(full.position.latitude_microdegrees, -33856783);
    EXPECT_EQ(full.position.longitude_microdegrees, 151215372);
    if (photo.has_altitude) {
      EXPECT_EQ(full.position.altitude_centimetres, 5850);
    }
    EXPECT_EQ(full.position.format, photo.format);
    EXPECT_EQ(SourceText(full.position.position_source), photo.source);
    if (photo.source != "quicktime" || photo.name == "mov keys") {
      EXPECT_EQ(full.position.camera, "Box Camera");
    }
    if (photo.name != "3gp, minutes form") {
      EXPECT_EQ(full.position.datetime, "2024:05:06 07:08:09");
    }
    EXPECT_TRUE(full.listing.completed);
    if (photo.format != "JPEG") {
      EXPECT_THAT(
          full.listing.stats_text,
          ::testing::StartsWith("Image stats: " + photo.format + "  ..  "));
    }
  }
}

// Each coordinate a damaged read gives is the whole file's; it never makes
// one up.
void ExpectNoOtherPosition(const PhotoPosition& position) {
  if (position.latitude_microdegrees) {
    ASSERT_EQ(*position.latitude_microdegrees, -33856783);
  }
  if (position.longitude_microdegrees) {
    ASSERT_EQ(*position.longitude_microdegrees, 151215372);
  }
}

TEST(ContainerFrontTest, EveryCutGivesNoPositionOrTheRightOne) {
  for (const ContainerPhoto& photo : testing::ContainerPhotos()) {
    SCOPED_TRACE(photo.name);
    for (size_t n = 0; n < photo.bytes.size(); ++n) {
      SCOPED_TRACE(n);
      ExpectNoOtherPosition(
          testing::ReadPositionOfBytes(photo.bytes.substr(0, n)).position);
    }
  }
}

// Writes `value` as the 4-byte big-endian size of the first box or chunk of
// type `type` (whose name stands at `type_at`; the size just before it, or
// for RIFF just after it).
std::string WithSize(std::string bytes, std::string_view type, uint64_t value,
                     int size_bytes = 4, bool after = false) {
  size_t at = bytes.find(type);
  if (at == std::string::npos)
    throw std::runtime_error("no " + std::string(type));
  std::string size = testing::BigEndian(value, size_bytes);
  if (after) {
    std::string little(size.rbegin(), size.rend());
    bytes.replace(at + 4, 4, little);
  } else {
    bytes.replace(at - 4, 4, size);
  }
  return bytes;
}

TEST(ContainerFrontTest, HostileSizesGiveNoOtherPositionQuickly) {
  auto photo_named = [](std::string_view name) {
    for (const ContainerPhoto& p : testing::ContainerPhotos()) {
      if (p.name == name) return p.bytes;
    }
    throw std::runtime_error("no photo " + std::string(name));
  };
  const std::string heif = photo_named("heif");
  const std::string movie = photo_named("mov keys");
  const std::string png = photo_named("png eXIf");
  const std::string webp = photo_named("webp");
  const std::string jxl = photo_named("jpeg xl");
  const std::string cr3 = photo_named("cr3");
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string large_size = heif;
  // meta with size 1 and a 64-bit size near 2^64.
  large_size.replace(large_size.find("meta") - 4, 4, testing::BigEndian(1, 4));
  large_size.insert(large_size.find("meta") + 4,
                    testing::BigEndian(0xFFFFFFFFFFFFFFF0ull, 8));
  std::string iloc_far = heif;
  {
    // The Exif extent's offset (version 1, 4-byte fields) far past the file.
    size_t iloc = iloc_far.find("iloc");
    size_t first_item = iloc + 4 + 4 + 2 + 2;
    size_t offset_at = first_item + 2 + 2 + 2 + 2;
    iloc_far.replace(offset_at, 4, testing::BigEndian(0xFFFFFF00u, 4));
  }
  const Case cases[] = {
      {"heif meta larger than the file", WithSize(heif, "meta", 0xFFFFFFFFu)},
      {"heif meta smaller than its header", WithSize(heif, "meta", 3)},
      {"heif meta with a 64-bit size near 2^64", large_size},
      {"heif iinf larger than meta", WithSize(heif, "iinf", 0x7FFFFFFFu)},
      {"heif Exif extent far past the file", iloc_far},
      {"cr3 CMT4 larger than its parent", WithSize(cr3, "CMT4", 0x10000000u)},
      {"movie moov larger than the file", WithSize(movie, "moov", 0xFFFFFFF0u)},
      {"movie keys count of 2^32 - 1",
       [&] {
         std::string b = movie;
         b.replace(b.find("keys") + 8, 4, testing::BigEndian(0xFFFFFFFFu, 4));
         return b;
       }()},
      {"png eXIf longer than the file", WithSize(png, "eXIf", 0x7FFFFFFFu)},
      {"png eXIf length with the top bit", WithSize(png, "eXIf", 0xFFFFFFFFu)},
      {"webp EXIF chunk larger than RIFF",
       WithSize(webp, "EXIF", 0xFFFFFFF0u, 4, true)},
      {"jpeg xl Exif box larger than the file",
       WithSize(jxl, "Exif", 0xFFFFFFFFu)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto start = std::chrono::steady_clock::now();
    ReadOutcome full = testing::ReadBytes(c.bytes);
    ReadOutcome sweep = testing::ReadPositionOfBytes(c.bytes);
    ExpectNoOtherPosition(full.position);
    EXPECT_EQ(sweep.error, full.error);
    EXPECT_EQ(sweep.position.HasPosition(), full.position.HasPosition());
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::seconds(1));
  }
}

TEST(ContainerFrontTest, JpegXlCompressedExifIsNamedAndSkipped) {
  testing::Photo photo = testing::GeotaggedPhoto(1, 2, std::nullopt);
  ReadOutcome r =
      testing::ReadBytes(testing::BuildJxl(testing::BuildTiff(photo), true));
  EXPECT_EQ(r.error, "");
  EXPECT_FALSE(r.position.HasPosition());
  EXPECT_THAT(
      r.Lines(kKindNotice),
      ::testing::Contains("Brotli-compressed Exif box (brob) not read"));
}

// A video of gigabytes: the movie box after 3 GB of media data (a sparse
// file), found by seeking with a 64-bit box size.
TEST(ContainerFrontTest, ReadsTheMovieBoxBehindGigabytesOfMedia) {
  testing::TempFolder folder;
  const std::filesystem::path path = folder.path() / "long.mov";
  testing::MovieOptions o;
  o.key_location = "+48.8584+002.2945/";
  o.media_bytes = 0;
  std::string movie = testing::BuildMovie(o);
  const uint64_t media = 3ull << 30;
  // ftyp, wide, then an mdat of 64-bit size in place of the small one.
  size_t mdat = movie.find("mdat") - 4;
  std::string head = movie.substr(0, mdat) + testing::BigEndian(1, 4) + "mdat" +
                     testing::BigEndian(16 + media, 8);
  std::string moov = movie.substr(mdat + 8);
  {
    std::ofstream out(path, std::ios::binary);
    out << head;
  }
  std::filesystem::resize_file(path, head.size() + media);
  {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << moov;
  }
  PhotoReader reader('.');
  PhotoPosition position;
  auto start = std::chrono::steady_clock::now();
  reader.ReadPosition(path.string(), position);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(position.latitude_microdegrees, 48858400);
  EXPECT_EQ(position.longitude_microdegrees, 2294500);
  EXPECT_EQ(position.format, "MOV");
}

// Older phones' 3GP videos keep the place in 3GPP's loci box: longitude,
// latitude and altitude in 16.16 fixed point after the place's name, which
// may be UTF-16. A position the ISO 6709 text gives wins.
TEST(ContainerFrontTest, ThreeGppLocationBoxGivesThePlace) {
  using testing::BigEndian;
  auto fixed = [](double value) {
    return BigEndian(static_cast<uint32_t>(static_cast<int32_t>(value * 65536)),
                     4);
  };
  auto loci = [&](const std::string& name) {
    return testing::FullBox("loci", 0,
                            BigEndian(0x15C7, 2) + name +
                                std::string(1, '\0') /* role */ +
                                fixed(151.25) + fixed(-33.5) + fixed(58.5) +
                                "earth" + std::string(2, '\0'));
  };
  auto movie = [](const std::string& udta) {
    return testing::IsoBox("ftyp", "3gp4" + BigEndian(0, 4) + "3gp4") +
           testing::IsoBox("moov", testing::IsoBox("udta", udta));
  };
  const std::string utf8_name = std::string("Bondi\0", 6);
  const std::string utf16_name = std::string("\xFE\xFF\0B\0o\0\0", 8);
  for (const std::string& name : {utf8_name, utf16_name}) {
    ReadOutcome r = testing::ReadBytes(movie(loci(name)));
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.position.latitude_microdegrees, -33500000);
    EXPECT_EQ(r.position.longitude_microdegrees, 151250000);
    EXPECT_EQ(r.position.altitude_centimetres, 5850);
    EXPECT_EQ(r.position.format, "3GP");
    EXPECT_EQ(PositionSourceName(r.position.position_source), "quicktime");
  }
  const std::string xyz =
      testing::IsoBox("\xA9xyz", BigEndian(18, 2) + BigEndian(0x15C7, 2) +
                                     "+48.8584+002.2945/");
  ReadOutcome both = testing::ReadPositionOfBytes(movie(loci(utf8_name) + xyz));
  EXPECT_EQ(both.position.latitude_microdegrees, 48858400);
  // A box cut inside its numbers gives nothing.
  const std::string cut = loci(utf8_name).substr(0, 24);
  std::string short_box = testing::IsoBox("loci", cut.substr(8));
  EXPECT_FALSE(
      testing::ReadPositionOfBytes(movie(short_box)).position.HasPosition());
}

}  // namespace
}  // namespace rideridu
