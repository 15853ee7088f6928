// Finding the Exif segment, the directory walks, the listing and its summary.
#include "exif/photo_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "exif/byte_source.h"
#include "base/file_error.h"
#include "tests/support/exif_builder.h"
#include "tests/support/read_photo.h"

namespace rideridu {
namespace {

using testing::AltitudeOf;
using testing::LatitudeOf;
using testing::LongitudeOf;

using testing::Ascii;
using testing::Bytes;
using ::testing::ElementsAre;
using testing::Entry;
using ::testing::HasSubstr;
using testing::Photo;
using testing::Rationals;
using testing::RawEntry;
using testing::ReadBytes;
using testing::ReadOutcome;
using testing::Segment;
using ::testing::StartsWith;

// Builds JPEG files byte by byte and checks how the reader finds the Exif segment, walks its
// directories and sums up the listing. A read ends in one of three ways: a completed listing, this
// five-line notice when there is no Exif data, or an error when a directory runs past the data.
// Most tests go through ReadBytes, which returns the error as text beside the listing and
// position; those that need the reader's own state or a second read on one reader hold a
// PhotoReader themselves. Offsets worked out by hand assume the TIFF header at byte 12, which
// holds only without a JFIF segment.
const std::vector<std::string> kNotice = {
    "This photograph appears to have been",
    "post-processed by software that has", "removed its Exif data", " ",
    "No Exif data was found!"};

// An IFD0 entry that the decoder lists with its generic caption.
Entry Unlisted(uint16_t tag) { return Bytes(tag, 7, "abcd"); }

// Hands back the reader itself, for tests that look at state(). An exception from the read is not
// caught here and fails the calling test.
PhotoReader ReadWithReader(const std::string& bytes, PhotoPosition& position) {
  PhotoReader reader('.');
  reader.ReadPhotoFrom(ByteSource::FromBytes(bytes), position);
  return reader;
}

TEST(ExifSegmentTest, RightAfterTheStartMarker) {
  Photo photo;
  photo.ifd0 = {Unlisted(0x0300)};
  PhotoPosition position;
  PhotoReader reader = ReadWithReader(BuildJpeg(photo), position);
  // The position counts from 1. The start marker, the segment marker and the length take 2 bytes
  // each and "Exif\0\0" takes 6, so the TIFF header is at byte 12 and the base is 13.
  EXPECT_EQ(reader.state().tiff_base, 13);
  EXPECT_EQ(
      reader.listing().stats_text,
      "Image stats: Intel  ..  Data block offset=8  ..  Total tags found=2");
  EXPECT_TRUE(reader.listing().completed);
}

TEST(ExifSegmentTest, AfterAMinimalJfifSegment) {
  Photo photo;
  photo.jfif_length = 16;
  PhotoPosition position;
  PhotoReader reader = ReadWithReader(BuildJpeg(photo), position);
  // The JFIF segment adds its 2 marker bytes and its length of 16, which moves the base from 13 to
  // 31.
  EXPECT_EQ(reader.state().tiff_base, 31);
  EXPECT_THAT(reader.listing().stats_text,
              StartsWith("Image stats: JFIF  ..  Intel  ..  "));
}

// The search must step over each segment by its length and go on. XMP uses the same marker, E1, as
// Exif and is told apart by its identifier, and extra FF bytes may fill the space before a marker.
TEST(ExifSegmentTest, FoundAfterAnySegmentsBeforeIt) {
  struct Case {
    const char* name;
    // The length of a JFIF segment written by the builder; nullopt writes none.
    std::optional<uint16_t> jfif;
    std::vector<std::string> before;
    // A JFIF segment is named in the summary when it comes first in the file. One that follows a
    // comment is passed over like the other segments.
    bool jfif_in_summary;
  };
  const Case cases[] = {
      {"long JFIF", 120, {}, true},
      {"ICC profile",
       16,
       {Segment(0xE2, "ICC_PROFILE" + std::string(3000, 'p'))},
       true},
      {"XMP then comment",
       std::nullopt,
       {Segment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 33)),
        Segment(0xFE, "hello")},
       false},
      {"Photoshop and fill bytes",
       std::nullopt,
       {Segment(0xED, "Photoshop 3.0"), std::string("\xFF\xFF", 2)},
       false},
      {"comment before JFIF",
       std::nullopt,
       {Segment(0xFE, "x"), Segment(0xE0, std::string("JFIF\0", 5))},
       false},
  };
  for (const Case& c : cases) {
    // The coordinates check more than the search: they come out right only if offsets are counted
    // from the TIFF header's shifted place.
    Photo photo = testing::GeotaggedPhoto(10, 20, std::nullopt);
    photo.jfif_length = c.jfif;
    photo.segments_before_exif = c.before;
    ReadOutcome r = ReadBytes(BuildJpeg(photo));
    EXPECT_TRUE(r.listing.exif_found) << c.name;
    EXPECT_EQ(LatitudeOf(r.position), "10.000000") << c.name;
    EXPECT_EQ(r.listing.stats_text.find("JFIF") != std::string::npos,
              c.jfif_in_summary)
        << c.name;
  }
}

TEST(ExifSegmentTest, NoticeWhenThereIsNone) {
  const std::string cases[] = {
      "\xFF\xD8",
      "\xFF\xD8\xFF\xDA\x00\x02rest",  // image data first
      std::string("\xFF\xD8", 2) + Segment(0xE0, "JFIF") +
          "junk",  // no marker after it
      std::string("\xFF\xD8", 2) +
          Segment(0xE1, std::string("Exif\0x", 6)),  // not "Exif\0\0"
      "\xFF\xD8\xFF\xE1\x00\x01",                    // length below 2
      std::string("\xFF\xD8", 2) + Segment(0xFE, "comment") + "\xFF\xD9",
  };
  for (const std::string& bytes : cases) {
    ReadOutcome r = ReadBytes(bytes);
    // A photo without Exif data is a normal result, so there is no error text, but the listing is
    // not marked completed either.
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.Lines(), kNotice);
    EXPECT_FALSE(r.listing.exif_found);
    EXPECT_FALSE(r.listing.completed);
    // The notice has a fixed height. The rule for listings, 19 for each line and one more, would
    // give 19 * 6 = 114.
    EXPECT_EQ(r.listing.list_height, 120);
    for (const ListingLine& line : r.listing.lines)
      EXPECT_EQ(line.kind, kKindNotice);
  }
}

// A file that does not begin with the two bytes FF D8, which includes an empty one and one of a
// single byte, is no JPEG. With those two bytes it counts as a JPEG even when nothing useful
// follows.
TEST(ExifSegmentTest, SaysWhenTheFileIsNoJpegAtAll) {
  struct Case {
    std::string bytes;
    bool not_jpeg;
  };
  for (const Case& c :
       {Case{"", true}, Case{"\xFF", true}, Case{"GIF89a....", true},
        Case{"\xFF\xD8\xFF\xD9", false}, Case{BuildJpeg(Photo{}), false}}) {
    ReadOutcome r = ReadBytes(c.bytes);
    EXPECT_EQ(r.listing.not_jpeg, c.not_jpeg) << c.bytes;
    EXPECT_EQ(r.error, "");
    if (c.not_jpeg) {
      EXPECT_EQ(r.Lines().front(), "This file is not a JPEG file");
    }
  }
}

TEST(Ifd0OffsetTest, ReadWhereverItLiesInsideTheSegment) {
  Photo photo = testing::GeotaggedPhoto(1, 2, std::nullopt);
  photo.ifd0_offset = 29448;  // as a Nikon camera writes it
  ReadOutcome r = ReadBytes(BuildJpeg(photo));
  EXPECT_EQ(LatitudeOf(r.position), "1.000000");
  // The summary shows the offset as the file gives it, counted from the TIFF header and not from
  // the start of the file.
  EXPECT_THAT(r.listing.stats_text, HasSubstr("Data block offset=29448  ..  "));
}

TEST(Ifd0OffsetTest, NoticeWhenItPointsOutsideTheSegment) {
  // Both offsets are negative when taken as signed 32-bit numbers, and adding the header's place
  // to the first comes close to wrapping around. They must lead to the notice, not to a read
  // before or past the segment.
  for (uint32_t offset : {0xFFFFFFF0u, 0x80000000u}) {
    Photo photo;
    photo.ifd0_offset = 8;
    std::string bytes = BuildJpeg(photo);
    // Patch the IFD0 offset field of the Intel TIFF header (TIFF at byte 12).
    for (int i = 0; i < 4; ++i)
      bytes[16 + i] = static_cast<char>(offset >> (8 * i));
    ReadOutcome r = ReadBytes(bytes);
    EXPECT_EQ(r.Lines(), kNotice) << offset;
  }
}

TEST(Ifd0WalkTest, ListsEntriesUpToTheExifPointerAndNeitherPointer) {
  Photo photo;
  photo.ifd0 = {Unlisted(0x0300), Unlisted(0x0301)};
  photo.gps = {Ascii(0x01, "N")};
  std::string bytes = BuildJpeg(photo);
  ReadOutcome r = ReadBytes(bytes);
  // An unknown tag is listed with its four bytes as a hex number. "abcd" is 61 62 63 64, and with
  // the low byte first that reads 64636261.
  EXPECT_THAT(r.Lines(kKindPrimary),
              ElementsAre("Unallocated TAG ...........  $0300: 64636261",
                          "Unallocated TAG ...........  $0301: 64636261"));
  EXPECT_THAT(r.Lines(kKindGps), ElementsAre("GPS Latitude ref: North"));
  // Two IFD0 lines and one GPS line make a total of 4, since the total is one more than the lines;
  // the two pointer entries are not counted.
  EXPECT_EQ(r.listing.stats_text,
            "Image stats: Intel  ..  Data block offset=8  ..  GPS  ..  Total "
            "tags found=4");
}

// Pixel phones write both pointers first: the model after them is not listed
// but is the camera of the position.
TEST(Ifd0WalkTest, EntriesAfterTheExifPointerAreNotListedButGiveTheCamera) {
  Photo photo = testing::GeotaggedPhoto(5, 6, std::nullopt);
  // Replaces the make and model that GeotaggedPhoto puts in IFD0, so the camera can come only from
  // the entry after the pointers.
  photo.ifd0 = {Unlisted(0x0300)};
  photo.ifd0_after_pointers = {Unlisted(0x9999), Ascii(0x0110, "Late Model")};
  ReadOutcome r = ReadBytes(BuildJpeg(photo));
  EXPECT_THAT(r.Lines(kKindPrimary),
              ElementsAre("Unallocated TAG ...........  $0300: 64636261"));
  EXPECT_EQ(r.position.camera, "Late Model");
  EXPECT_EQ(LatitudeOf(r.position), "5.000000");
  EXPECT_TRUE(r.listing.completed);
}

// The GPS directory has to be found when its pointer precedes the Exif pointer, where the listing
// of IFD0 stops, and also when there is no Exif pointer to stop at.
TEST(Ifd0WalkTest, FindsTheGpsPointerWhereverItStands) {
  struct Case {
    const char* name;
    bool exif_pointer;
    bool gps_first;
  };
  for (const Case& c : {Case{"before the Exif pointer", true, true},
                        Case{"without an Exif pointer", false, false}}) {
    Photo photo = testing::GeotaggedPhoto(-38.405195, 144.188958, std::nullopt);
    photo.exif_pointer = c.exif_pointer;
    photo.gps_pointer_first = c.gps_first;
    ReadOutcome r = ReadBytes(BuildJpeg(photo));
    EXPECT_EQ(r.error, "") << c.name;
    EXPECT_EQ(LatitudeOf(r.position), "-38.405195") << c.name;
    EXPECT_EQ(LongitudeOf(r.position), "144.188958") << c.name;
    // Neither order may add the pointers to the listing or lose an entry.
    EXPECT_EQ(r.Lines(kKindPrimary).size(), 2u) << c.name;  // make and model
  }
}

// 12 IFD0 entries and 20 GPS entries give 32 lines. Height and total both use 33, so the height is
// 19 * 33 = 627.
TEST(ListingTest, HeightAndTotalCountOneMoreThanTheLines) {
  Photo photo;
  for (uint16_t i = 0; i < 12; ++i) photo.ifd0.push_back(Unlisted(0x0300 + i));
  for (uint16_t i = 0; i < 20; ++i)
    photo.gps.push_back(Bytes(0x20 + i, 7, "gps!"));
  ReadOutcome r = ReadBytes(BuildJpeg(photo));
  EXPECT_EQ(r.listing.lines.size(), 32u);
  EXPECT_EQ(r.listing.list_height, 19 * 33);
  EXPECT_EQ(r.listing.stats_text,
            "Image stats: Intel  ..  Data block offset=8  ..  GPS  ..  Total "
            "tags found=33");
}

TEST(ListingTest, GrowsPastTheOld151LineTable) {
  Photo photo;
  // Fills tags 0x0300 to 0x042B, one line each. None may be dropped, since the list of lines has
  // no fixed size.
  for (uint16_t i = 0; i < 300; ++i) photo.ifd0.push_back(Unlisted(0x0300 + i));
  ReadOutcome r = ReadBytes(BuildJpeg(photo));
  EXPECT_EQ(r.Lines(kKindPrimary).size(), 300u);
}

TEST(ListingTest, ALineShowsOnlyUpToItsFirstNul) {
  Photo photo;
  // The length is passed explicitly because the text has a NUL in the middle; from a plain literal
  // the string would end at "AB" and the test would prove nothing.
  photo.ifd0 = {Bytes(0x0300, 2, std::string("AB\0CD\0", 6))};
  EXPECT_THAT(ReadBytes(BuildJpeg(photo)).Lines(),
              ElementsAre("Unallocated TAG ...........  $0300: AB"));
}

TEST(ListingTest, BigEndianTagsReadAsInLittleEndian) {
  for (bool intel : {true, false}) {
    Photo photo;
    photo.intel = intel;
    photo.ifd0 = {Unlisted(0x0300)};
    ReadOutcome r = ReadBytes(BuildJpeg(photo));
    // Compares the tag number alone, which shows that the directory was read in the right byte
    // order; the value is left out of the check.
    EXPECT_THAT(r.Lines()[0],
                StartsWith("Unallocated TAG ...........  $0300:"));
    EXPECT_THAT(r.listing.stats_text, HasSubstr(intel ? "Intel" : "Motorola"));
  }
}

// Four of the six maker note entries are place names and get a caption each, in the order they are
// written. Tags 0x0001 and 0x0070 are not among them and leave no line.
TEST(MakerNoteTest, ListsPanasonicLocationNames) {
  Photo photo;
  photo.intel = false;
  photo.panasonic = {Ascii(0x0001, "ignored"),       Ascii(0x0069, "Japan"),
                     Ascii(0x006B, "Kyoto"),         Ascii(0x006D, "Kyoto"),
                     Ascii(0x006F, "Kiyomizu-dera"), Ascii(0x0070, "x")};
  ReadOutcome r = ReadBytes(BuildJpeg(photo));
  EXPECT_THAT(r.Lines(kKindMakerNote),
              ElementsAre("Country: Japan", "State: Kyoto", "City: Kyoto",
                          "Landmark: Kiyomizu-dera"));
}

// The file position of the count of the directory that the IFD0 pointer entry
// `tag` points to, in an Intel-order photo without JFIF (TIFF at byte 12).
int64_t PointedDirectory(const std::string& bytes, uint16_t tag) {
  auto u16 = [&](int64_t at) {
    // The casts to uint8_t matter where char is signed: the byte 0x88 of tag 0x8825 would
    // otherwise become negative and the tag would never match.
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                 << 8;
  };
  const int64_t tiff = 12;
  const int64_t ifd0 = tiff + 8;
  for (int i = 0; i < u16(ifd0); ++i) {
    int64_t entry = ifd0 + 2 + 12 * i;
    // Reads just the low two bytes of the four-byte offset, which is enough while the built photo
    // stays below 64 KB.
    if (u16(entry) == tag) return tiff + u16(entry + 8);
  }
  // Without such a pointer the result is -1, which the ASSERT_GT checks of the caller catch before
  // it is used to cut the file.
  return -1;
}

// A directory that starts inside the data but does not end there is an error, unlike one whose
// start already lies outside. The message names the directory, and lines listed before the break
// stay.
TEST(ReadErrorTest, ADirectoryRunningPastTheExifDataEndsTheReadNamingIt) {
  Photo photo = testing::GeotaggedPhoto(1, 2, std::nullopt);
  photo.ifd0.insert(photo.ifd0.begin(), Unlisted(0x0300));
  photo.exif.push_back(Ascii(0x0131, "Exif entry"));
  const std::string bytes = BuildJpeg(photo);
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
    size_t lines;
  };
  // Without an Exif pointer the IFD0 walk reads every entry its count names.
  Photo no_pointers;
  no_pointers.exif_pointer = false;
  no_pointers.ifd0 = {Unlisted(0x0300)};
  std::string ifd0_count_too_big = BuildJpeg(no_pointers);
  // Byte 20 is the low byte of the IFD0 count, at 12 for the TIFF header plus the offset 8. The
  // count goes from 1 to 64 entries, which would take 768 bytes.
  ifd0_count_too_big[20] = '\x40';
  // Each cut below is measured from the directory's count: 2 + 12 + 5 keeps one whole Exif entry
  // and five bytes of the next, and 2 + 24 + 1 keeps two GPS entries and one byte of the third.
  const int64_t exif = PointedDirectory(bytes, 0x8769);
  const int64_t gps = PointedDirectory(bytes, 0x8825);
  ASSERT_GT(exif, 0);
  ASSERT_GT(gps, 0);
  const Case cases[] = {
      {"IFD0 count", ifd0_count_too_big,
       // The bytes after the one real entry still lie inside the segment.
       "IFD0 directory runs past the end of the Exif data", 2},
      {"cut in the Exif directory", bytes.substr(0, exif + 2 + 12 + 5),
       "Exif directory runs past the end of the Exif data", 3},
      {"cut in the GPS directory", bytes.substr(0, gps + 2 + 12 * 2 + 1),
       "GPS directory runs past the end of the Exif data", 5},
  };
  for (const Case& c : cases) {
    ReadOutcome r = ReadBytes(c.bytes);
    EXPECT_EQ(r.error, c.error) << c.name;
    EXPECT_EQ(r.Lines().size(), c.lines) << c.name;
    EXPECT_FALSE(r.listing.completed) << c.name;
    // A read that ends in an error must not leave a position, even if part of the GPS directory
    // had been read.
    EXPECT_FALSE(r.position.HasPosition()) << c.name;
  }
}

TEST(ReadErrorTest, DirectoriesOutsideTheExifDataAreNotFollowed) {
  // One offset is near the largest signed 32-bit number and the other is negative as a signed one,
  // so the check has to hold on both sides of that limit.
  for (uint32_t offset : {0x7FFFFF00u, 0xFFFFFF00u}) {
    Photo photo = testing::GeotaggedPhoto(1, 2, std::nullopt);
    // Turns off the builder's own pointers, so the two entries written by hand below are the ones
    // the reader meets.
    photo.exif_pointer = false;
    photo.gps = {};
    photo.ifd0 = {Unlisted(0x0300), testing::Longs(0x8769, {offset}),
                  testing::Longs(0x8825, {offset})};
    ReadOutcome r = ReadBytes(BuildJpeg(photo));
    EXPECT_EQ(r.error, "") << offset;
    EXPECT_THAT(r.Lines(),
                ElementsAre("Unallocated TAG ...........  $0300: 64636261"));
    // The summary names no GPS although a pointer to it exists, because the directory was never
    // entered. The total is the one line plus one.
    EXPECT_EQ(r.listing.stats_text,
              "Image stats: Intel  ..  Data block offset=8  ..  Total tags "
              "found=2");
  }
}

// Both reads have to use the same reader, since the point is what the second leaves of the first.
// Height and completed mark part ways here: the height survives a failed read, the mark does not.
TEST(ReadErrorTest, AFailedReadKeepsTheEarlierHeightAndSummary) {
  Photo good;
  good.ifd0 = {Unlisted(0x0300), Unlisted(0x0301)};
  Photo bad;
  bad.ifd0 = {Unlisted(0x0302)};
  bad.exif_pointer = false;
  std::string bad_bytes = BuildJpeg(bad);
  bad_bytes[20] = '\x09';  // IFD0 entry count: nine entries, one there
  PhotoReader reader('.');
  PhotoPosition position;
  reader.ReadPhotoFrom(ByteSource::FromBytes(BuildJpeg(good)), position);
  // Two lines give 19 * 3 = 57. The failing photo lists fewer entries, so a height worked out anew
  // would be likely to differ.
  ASSERT_EQ(reader.listing().list_height, 57);
  EXPECT_THROW(reader.ReadPhotoFrom(ByteSource::FromBytes(bad_bytes), position),
               StructureError);
  EXPECT_EQ(reader.listing().list_height, 57);
  EXPECT_FALSE(reader.listing().completed);
  // The lines, unlike the height, already belong to the failed read: they begin with tag 0x0302,
  // which the first photo does not have.
  ASSERT_FALSE(reader.listing().lines.empty());
  EXPECT_EQ(reader.listing().lines[0].text,
            "Unallocated TAG ...........  $0302: 64636261");
}

TEST(ReadErrorTest, FilesThatCannotBeReadNameTheCause) {
  testing::TempFolder folder;
  PhotoReader reader('.');
  PhotoPosition position;
  EXPECT_THAT(
      [&] {
        reader.ReadPhoto((folder.path() / "missing.jpg").string(), position);
      },
      ::testing::ThrowsMessage<FileError>("File not found"));
  // A folder and an empty path must also give a FileError and not some other exception; their
  // wording is left open.
  EXPECT_THROW(reader.ReadPhoto(folder.path().string(), position), FileError);
  EXPECT_THROW(reader.ReadPhoto("", position), FileError);
}

// Every prefix of a valid photo ends in a listing, the notice or one clear
// error.
TEST(RobustnessTest, EveryTruncationEndsInAListingTheNoticeOrAClearError) {
  // Combines a JFIF segment, a rational in IFD0, both directories, a maker note and image bytes,
  // so that the cuts fall inside each kind of structure.
  Photo photo = testing::GeotaggedPhoto(51.5, -0.12, 35.5);
  photo.jfif_length = 16;
  photo.ifd0.push_back(Rationals(0x011A, {{72, 1}}));
  photo.panasonic = {Ascii(0x006D, "London")};
  photo.body_bytes = 16;
  std::string full = BuildJpeg(photo);
  // Lengths 0 and 1 are no JPEG at all and are counted in none of the three.
  int listings = 0, notices = 0, errors = 0;
  // Runs from the empty file up to and including the whole one, which has to give a listing.
  for (size_t n = 0; n <= full.size(); ++n) {
    ReadOutcome r =
        ReadBytes(full.substr(0, n));  // other exceptions fail the test
    if (!r.error.empty()) {
      ++errors;
    } else if (r.listing.exif_found) {
      EXPECT_TRUE(r.listing.completed) << n;
      ++listings;
    } else if (!r.listing.not_jpeg) {
      EXPECT_EQ(r.Lines(), kNotice) << n;
      ++notices;
    }
  }
  // Each outcome must occur at least once; otherwise a reader that gave the same answer to each
  // cut would pass the loop.
  EXPECT_GT(listings, 0);
  EXPECT_GT(notices, 0);
  EXPECT_GT(errors, 0);
}

}  // namespace
}  // namespace rideridu
