// DecodeTag and FetchExifValue on single directory entries: value texts by
// field type, the tag table's rows, the position texts and the error paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "exif/byte_source.h"
#include "base/file_error.h"
#include "exif/ifd_entry.h"
#include "exif/photo_position.h"
#include "exif/reader_state.h"
#include "exif/tag_decoder.h"
#include "exif/tag_table.h"
#include "exif/value_routines.h"

namespace rideridu {
namespace {

using namespace std::string_literals;

// Builds a file around a single directory entry, reads the entry back and checks the texts that
// come of it. An Entry describes the twelve bytes and any stored value; EntryDecoder lays them
// out, fills a ReaderState by hand and reads the entry through it. Fetch gives the plain value
// text, while Decode gives the caption and leaves its results in value_text and position, so those
// are read after it and earlier position texts are set before it. Most checks are tables of cases
// run through one small test body each.
constexpr uint32_t kDataOffset = 16;  // where a fetched value's bytes stand
// Twelve bytes from 2 end before 14, so the entry never overlaps a value stored at 16.
constexpr size_t kEntryPosition = 2;

// The width is a minimum: 0x111 with four digits gives "0111", and a wider number is not cut.
// Eight digits are the most a uint32_t needs, well within the buffer.
std::string Hex(uint32_t value, int digits = 4) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// One directory entry as the photograph holds it: `field` holds the four
// bytes of the value field in file order; with `data` instead, the value
// stands at kDataOffset and the field holds that offset.
struct Entry {
  uint16_t tag;
  uint16_t type;
  // Counts values, not bytes, and is written as given, so a case can claim more than its data
  // holds.
  uint32_t count;
  // Padded with NULs to four bytes or cut to them by EntryDecoder, and ignored when data is not
  // empty.
  std::string field = {};
  std::string data = {};
  // Sets the byte order of tag, type, count and stored offset only. The bytes in field and data
  // are copied untouched, so a Motorola case must supply them in Motorola order itself.
  bool intel = true;
};

// Writes the lowest `bytes` bytes of the value, low byte first for Intel and high byte first for
// Motorola: 0x0102 in two bytes becomes 02 01 or 01 02. The shift picks the byte and the cast
// drops everything above it.
std::string Number(uint32_t value, int bytes, bool intel) {
  std::string out;
  for (int i = 0; i < bytes; ++i) {
    int shift = intel ? 8 * i : 8 * (bytes - 1 - i);
    out.push_back(static_cast<char>(value >> shift));
  }
  return out;
}

// A photograph of the entry alone: its twelve bytes at kEntryPosition, its
// stored value at kDataOffset, and the whole file taken as the Exif data.
class EntryDecoder {
 public:
  explicit EntryDecoder(const Entry& entry, char separator = '.') {
    // Whether data is empty decides where the value lives, not its size. A case can thus keep data
    // empty and put an offset of its own in the field, for instance one past the end of the file.
    std::string field =
        entry.data.empty() ? entry.field : Number(kDataOffset, 4, entry.intel);
    field.resize(4, '\0');
    // The bytes around the entry are 0xEE and not zero, so a read that strays off the entry picks
    // up something other than harmless NULs.
    std::string bytes(kDataOffset, '\xEE');
    // Two bytes of tag, two of type, four of count and four of field replace exactly twelve, so
    // the string keeps its length of 16 and the data appended next lands at kDataOffset.
    bytes.replace(kEntryPosition, 12,
                  Number(entry.tag, 2, entry.intel) +
                      Number(entry.type, 2, entry.intel) +
                      Number(entry.count, 4, entry.intel) + field);
    bytes += entry.data;
    source_.emplace(ByteSource::FromBytes(bytes));
    // The state points into this object's own member, so a decoder has to stay where it was built;
    // a copy's state would still point at the first one's source.
    state_.source = &*source_;
    state_.intel_order = entry.intel;
    state_.tiff_base = 1;  // a stored offset is the file position itself
    state_.data_begin = 0;
    // The data ends with the last byte of the file, 16 plus the length of data. Any offset or
    // length beyond that is what the cases named for the end of the data exercise.
    state_.data_end = static_cast<int64_t>(bytes.size());
    state_.decimal_separator = separator;
    // Comes last because reading the entry depends on the source and byte order set above.
    entry_ = ReadEntryAt(state_, kEntryPosition);
  }

  // Fetches and words the value through DecodeTag, then lets ApplyTagToPosition put the same entry
  // into position_. The caption is returned and the text kept for value_text, which is empty until
  // this has run.
  std::string Decode() {
    DecodedEntry d = DecodeTag(state_, entry_);
    value_text_ = d.text;
    ApplyTagToPosition(state_, entry_, position_);
    return d.caption;
  }
  // Goes past the tag table: no caption is chosen, and value_text and position stay as they were.
  std::string Fetch() { return FetchExifValue(state_, entry_); }

  const std::string& value_text() const { return value_text_; }
  PhotoPosition& position() { return position_; }

 private:
  // Filled in the constructor's body, once the bytes have been laid out; state_ points at it from
  // then on.
  std::optional<ByteSource> source_;
  ReaderState state_;
  IfdEntry entry_;
  PhotoPosition position_;
  std::string value_text_;
};

// Little-endian ("II") and big-endian ("MM") byte strings.
std::string Le16(uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
std::string Be16(uint16_t v) { return {char(v >> 8), char(v & 0xFF)}; }
// Low half first, each half low byte first: 0x0001026A becomes 6A 02 01 00.
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
std::string Be32(uint32_t v) { return Be16(v >> 16) + Be16(v & 0xFFFF); }
// Signed parameters serve both rational types, since the cast keeps the bits. A denominator of -2
// is stored as FFFFFFFE, which reads back as -2 from an SRATIONAL and as 4294967294 from a
// RATIONAL.
std::string LeRational(int32_t n, int32_t d) {
  return Le32(static_cast<uint32_t>(n)) + Le32(static_cast<uint32_t>(d));
}
std::string BeRational(int32_t n, int32_t d) {
  return Be32(static_cast<uint32_t>(n)) + Be32(static_cast<uint32_t>(d));
}

// ---------------------------------------------------------------------------
// FetchExifValue: the value text of each field type.

struct FetchCase {
  const char* name;
  Entry entry;
  std::string text;
};

// Needs no set-up of its own, as each test builds a fresh EntryDecoder from its parameter.
class FetchTest : public ::testing::TestWithParam<FetchCase> {};

TEST_P(FetchTest, GivesValueText) {
  EntryDecoder decoder(GetParam().entry);
  EXPECT_EQ(decoder.Fetch(), GetParam().text);
}

// Inline UNDEFINED bytes come out as the field read as one number: "0230" is 30 32 33 30 in the
// file and 30333230 in Intel order. SSHORT also takes the whole field, so 0x00010002 is 65538 and
// not 2. Length is checked in bytes: 32 RATIONALs are 256 and give an empty text, while ASCII of
// 300 is cut to 255 instead. The function at the end names the cases; googletest wants those names
// unique within the suite and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    ByType, FetchTest,
    ::testing::Values(
        FetchCase{
            "ShortIntel", {0x0100, kTypeShort, 1, "\xA0\x0F\0\0"s}, "0FA0"},
        FetchCase{"ShortMotorola",
                  {0x0100, kTypeShort, 1, "\x0F\xA0\0\0"s, "", false},
                  "0FA0"},
        // A second SHORT held inline is ignored in both orders.
        FetchCase{
            "TwoShortsIntel", {0x0100, kTypeShort, 2, "\x01\0\x02\0"s}, "0001"},
        FetchCase{"TwoShortsMotorola",
                  {0x0100, kTypeShort, 2, "\0\x01\0\x02"s, "", false},
                  "0001"},
        // Fetched SHORTs: bytes 5 to 8 in Intel order, 1 to 4 in Motorola.
        FetchCase{"FetchedShortsIntel",
                  {0x0102, kTypeShort, 3, "", "\x08\0\x09\0\x0A\0"s},
                  "\x0A\0"s},
        FetchCase{"FetchedShortsMotorola",
                  {0x0102, kTypeShort, 3, "", "\0\x08\0\x09\0\x0A"s, false},
                  "\0\x08\0\x09"s},
        FetchCase{
            "LongLow16Bits", {0x8769, kTypeLong, 1, Le32(0x0001026A)}, "026A"},
        FetchCase{"LongMotorola",
                  {0x8769, kTypeLong, 1, Be32(0x0001026A), "", false},
                  "026A"},
        FetchCase{"ByteInline", {0x0100, kTypeByte, 1, "\xFF\0\0\0"s}, "255"},
        FetchCase{"SLongReadsSigned",
                  {0x0100, kTypeSLong, 1, Le32(0xFFFFFFFF)},
                  "-1"},
        FetchCase{"SShortWholeField",
                  {0x0100, kTypeSShort, 1, Le32(0x00010002)},
                  "65538"},
        // Stored one-byte and signed values are their bytes, never read as
        // hexadecimal digits.
        FetchCase{"ByteFetched", {0x0100, kTypeByte, 5, "", "12345"}, "12345"},
        FetchCase{
            "SLongFetched",
            {0x0100, kTypeSLong, 2, "", "\x01\x02\x03\x04\x05\x06\x07\x08"s},
            "\x01\x02\x03\x04\x05\x06\x07\x08"s},
        // ASCII held inline is its characters without trailing NULs.
        FetchCase{"AsciiInline", {0x010F, kTypeAscii, 4, "SONY"}, "SONY"},
        FetchCase{"AsciiInlineMotorola",
                  {0x010F, kTypeAscii, 4, "SONY", "", false},
                  "SONY"},
        FetchCase{"AsciiInlineNul", {0x010F, kTypeAscii, 4, "DJI\0"s}, "DJI"},
        FetchCase{"AsciiInlineNulMotorola",
                  {0x010F, kTypeAscii, 4, "LGE\0"s, "", false},
                  "LGE"},
        FetchCase{"AsciiCountZero", {0x010E, kTypeAscii, 0, "\x86\0\0\0"s}, ""},
        FetchCase{"AsciiFetchedKeepsNul",
                  {0x010F, kTypeAscii, 5, "", "SONY\0"s},
                  "SONY\0"s},
        FetchCase{"AsciiFourSpaces",
                  {0x010F, kTypeAscii, 8, "", "    abc\0"s},
                  "Not specified"},
        FetchCase{"AsciiCutTo255",
                  {0x010E, kTypeAscii, 300, "", std::string(300, 'a')},
                  std::string(255, 'a')},
        FetchCase{
            "UndefinedInline", {0x9000, kTypeUndefined, 4, "0230"}, "30333230"},
        FetchCase{"UndefinedFetched",
                  {0x927C, kTypeUndefined, 6, "", "ab\0cd\0"s},
                  "ab\0cd\0"s},
        FetchCase{"RationalWhole",
                  {0x011A, kTypeRational, 1, "", LeRational(72, 1)},
                  "72"},
        FetchCase{"RationalFifteenDigits",
                  {0x011A, kTypeRational, 1, "", LeRational(300, 7)},
                  "42.8571428571429"},
        FetchCase{"RationalMotorola",
                  {0x011A, kTypeRational, 1, "", BeRational(300, 7), false},
                  "42.8571428571429"},
        FetchCase{"RationalFirstOfThree",
                  {0x0000, kTypeRational, 3, "",
                   LeRational(1, 4) + LeRational(9, 1) + LeRational(7, 1)},
                  "0.25"},
        FetchCase{"RationalZeroDenominator",
                  {0x011A, kTypeRational, 1, "", LeRational(5, 0)},
                  "0"},
        // RATIONAL halves are unsigned, SRATIONAL ones signed.
        FetchCase{"RationalDenominatorAboveTwoToThe31",
                  {0x011A, kTypeRational, 1, "", LeRational(1, -2)},
                  "2.3283064376229E-10"},
        FetchCase{"RationalNumeratorAboveTwoToThe31",
                  {0x011A, kTypeRational, 1, "",
                   LeRational(static_cast<int32_t>(3000000000u), 1)},
                  "3000000000"},
        FetchCase{"RationalNumeratorAboveTwoToThe31Motorola",
                  {0x011A, kTypeRational, 1, "",
                   BeRational(static_cast<int32_t>(3000000000u), 7), false},
                  "428571428.571429"},
        FetchCase{"RationalSmallIsScientific",
                  {0x011A, kTypeRational, 1, "", LeRational(1, 1000000)},
                  "1E-6"},
        FetchCase{"SRationalNegative",
                  {0x9204, kTypeSRational, 1, "", LeRational(-2, 3)},
                  "-0.666666666666667"},
        FetchCase{"SRationalNegativeDenominator",
                  {0x9204, kTypeSRational, 1, "", LeRational(2, -3)},
                  "-0.666666666666667"},
        FetchCase{"SRationalBothNegative",
                  {0x9201, kTypeSRational, 1, "", LeRational(-11265, -1000)},
                  "11.265"},
        FetchCase{"SRationalZeroDenominator",
                  {0x9204, kTypeSRational, 1, "", LeRational(2, 0)},
                  "Not specified"},
        FetchCase{
            "Float", {0x011A, kTypeFloat, 1, "\0\0\x80\x3F"s}, "Not specified"},
        FetchCase{"Double",
                  {0x011A, kTypeDouble, 1, "", "\0\0\0\0\0\0\xF0\x3F"s},
                  "Not specified"},
        FetchCase{"TypeZero", {0x011A, 0, 1, "abcd"}, "Not specified"},
        FetchCase{"TypeThirteen", {0x011A, 13, 100, "abcd"}, "Not specified"},
        FetchCase{"TypeFFFF", {0x011A, 0xFFFF, 100, "abcd"}, "Not specified"},
        // 200 SHORTs are 400 bytes: too long for the value buffer.
        FetchCase{"TooLongForBuffer", {0x0111, kTypeShort, 200, Le32(16)}, ""},
        FetchCase{
            "RationalsTooLong", {0x0111, kTypeRational, 32, Le32(16)}, ""},
        // The count reads as a signed number: FFFFFFFF is -1, a value that
        // fits the field, so nothing is read.
        FetchCase{"CountMinusOne",
                  {0x010F, kTypeUndefined, 0xFFFFFFFF, Le32(16)},
                  "00000010"},
        // A value that does not lie wholly inside the data is no value.
        FetchCase{"OffsetPastEnd", {0x010F, kTypeAscii, 6, Le32(1000)}, ""},
        FetchCase{"RationalPastEnd",
                  {0x011A, kTypeRational, 1, Le32(0x7FFFFFF0)},
                  ""},
        FetchCase{"ValuePartlyPastEnd", {0x010F, kTypeAscii, 8, "", "ABC"}, ""},
        FetchCase{"OffsetNearFourGigabytes",
                  {0x010F, kTypeAscii, 8, Le32(0xFFFFFF00)},
                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

// 300/7 has a fraction, so the separator shows; the fifteen digits are the same as in the case
// with a point.
TEST(FetchExifValueTest, RationalUsesGivenDecimalSeparator) {
  EntryDecoder decoder({0x011A, kTypeRational, 1, "", LeRational(300, 7)}, ',');
  EXPECT_EQ(decoder.Fetch(), "42,8571428571429");
}

// ---------------------------------------------------------------------------
// DecodeTag: caption and value text by the tag table.

struct TagCase {
  const char* name;
  Entry entry;
  // Written with its closing colon, as Decode returns it; empty for a tag that is listed without a
  // caption.
  std::string caption;
  std::string text;
};

class TagTableTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagTableTest, GivesCaptionAndValueText) {
  EntryDecoder decoder(GetParam().entry);
  // Decode has to run first, because it is what fills value_text.
  EXPECT_EQ(decoder.Decode(), GetParam().caption);
  EXPECT_EQ(decoder.value_text(), GetParam().text);
}

// The code takes the first two bytes of the field in either order, followed by two NULs: 4000 is
// A0 0F 00 00 for Intel and 0F A0 00 00 for Motorola. Swapping the field as one 32-bit number
// would put the code in the wrong half.
Entry Short(uint16_t tag, uint16_t code, bool intel = true) {
  return {tag, kTypeShort,
          1,   intel ? Le16(code) + "\0\0"s : Be16(code) + "\0\0"s,
          "",  intel};
}
// One rational takes eight bytes, more than the field holds, so it is given as data and stands at
// the offset.
Entry Rational(uint16_t tag, int32_t n, int32_t d, bool intel = true) {
  return {
      tag,  kTypeRational, 1, "", intel ? LeRational(n, d) : BeRational(n, d),
      intel};
}
// Intel order only. Negative halves go in as they are, which lets a case put the sign above or
// below the line.
Entry SRational(uint16_t tag, int32_t n, int32_t d) {
  return {tag, kTypeSRational, 1, "", LeRational(n, d)};
}
// Up to four bytes go into the field and longer texts to the offset, the same split a TIFF
// directory makes. The count is the size of the string, so a closing NUL counts only when the
// caller writes it in an "s" literal: "52\0"s has a count of 3 and stays inline.
Entry Ascii(uint16_t tag, std::string text) {
  uint32_t count = static_cast<uint32_t>(text.size());
  return count <= 4 ? Entry{tag, kTypeAscii, count, text}
                    : Entry{tag, kTypeAscii, count, "", text};
}
// Splits by size as Ascii does, but also takes the byte order. That matters for inline values,
// which are fetched as one number and so depend on the order; Ascii entries in Motorola order are
// written out in full instead.
Entry Undefined(uint16_t tag, std::string bytes, bool intel = true) {
  uint32_t count = static_cast<uint32_t>(bytes.size());
  return count <= 4 ? Entry{tag, kTypeUndefined, count, bytes, "", intel}
                    : Entry{tag, kTypeUndefined, count, "", bytes, intel};
}

// A SHORT is fetched as four hexadecimal digits and turned into a number here: 4000 arrives as
// "0FA0". A LONG keeps only its low 16 bits, so the width 0x80000F00 is listed as 0x0F00, 3840.
// Codes without a text of their own fall to the row's fallback, which may be a fixed word or the
// fetched digits, as 10 gives "000A" for the sensing method. The unreadable resolution unit is a
// FLOAT, fetched as "Not specified", and ends in that row's fallback as well.
INSTANTIATE_TEST_SUITE_P(
    Codes, TagTableTest,
    ::testing::Values(
        TagCase{"Width", Short(0x0100, 4000), "Pixels per row:", "4000"},
        TagCase{"WidthMotorola", Short(0x0100, 4000, false),
                "Pixels per row:", "4000"},
        // SHORT is unsigned: 40000 is no negative number.
        TagCase{"IsoAboveTwoToThe15", Short(0x8827, 40000),
                "ISO speed rating:", "40000"},
        TagCase{"IsoAboveTwoToThe15Motorola", Short(0x8827, 40000, false),
                "ISO speed rating:", "40000"},
        TagCase{"ExifImageWidthLongAboveTwoToThe31",
                {0xA002, kTypeLong, 1, Le32(0x80000F00)},
                "Image width:",
                "3840"},
        TagCase{"ExifImageWidthLong",
                {0xA002, kTypeLong, 1, Le32(3264)},
                "Image width:",
                "3264"},
        TagCase{"Compression", Short(0x0103, 6),
                "Compression:", "JPRG compression"},
        TagCase{"CompressionOther", Short(0x0103, 7),
                "Compression:", "Undefined"},
        TagCase{"Photometric", Short(0x0106, 2),
                "Photometric interpretation:", "RGB"},
        TagCase{"Orientation", Short(0x0112, 1),
                "Image orientation:", "Horizontal (normal)"},
        TagCase{"OrientationMotorola", Short(0x0112, 8, false),
                "Image orientation:", "Rotated 270\xB0 clockwise"},
        TagCase{"OrientationZero", Short(0x0112, 0),
                "Image orientation:", "Undefined"},
        TagCase{"Planar", Short(0x011C, 2),
                "Planar configuration:", "Planar format"},
        TagCase{"ResolutionUnit", Short(0x0128, 2),
                "XY resolution unit:", "Inches"},
        TagCase{"ResolutionUnitOther", Short(0x0128, 1),
                "XY resolution unit:", "None specified"},
        // The one conversion the decoder catches.
        TagCase{"ResolutionUnitUnreadable",
                {0x0128, kTypeFloat, 1, "abcd"},
                "XY resolution unit:",
                "None specified"},
        TagCase{"Positioning", Short(0x0213, 2),
                "YCbCr positioning:", "Co-sited"},
        TagCase{"PositioningOther", Short(0x0213, 0),
                "YCbCr positioning:", "Unspecified"},
        TagCase{"Rating", Short(0x4746, 5), "Rating:", "5"},
        TagCase{"ExposureProgram", Short(0x8822, 3),
                "Exposure program:", "Aperture priority AE"},
        TagCase{"ExposureProgramOther", Short(0x8822, 0),
                "Exposure program:", "Not defined"},
        TagCase{"Iso", Short(0x8827, 100), "ISO speed rating:", "100"},
        TagCase{"Photosensitivity", Short(0x8830, 7),
                "Photosensitivity:", "SOS +REI + ISO"},
        TagCase{"PhotosensitivityOther", Short(0x8830, 8),
                "Photosensitivity:", "Undefined"},
        TagCase{"Metering", Short(0x9207, 5),
                "Metering mode:", "Multi-segment"},
        TagCase{"MeteringOther", Short(0x9207, 255), "Metering mode:", "Other"},
        TagCase{"LightSource", Short(0x9208, 10), "Light source:", "Cloudy"},
        TagCase{"LightSourceOther", Short(0x9208, 0), "Light source:", "Auto"},
        TagCase{"ColourSpace", Short(0xA001, 1), "Colour space:", "sRGB"},
        TagCase{"ColourSpaceUncalibrated", Short(0xA001, 0xFFFF),
                "Colour space:", "Uncalibrated"},
        TagCase{"ColourSpaceOther", Short(0xA001, 3),
                "Colour space:", "Reserved"},
        TagCase{"PlaneUnit", Short(0xA210, 5),
                "Focal Plane Resolution unit:", "Micro metre (\xB5m)"},
        TagCase{"PlaneUnitOther", Short(0xA210, 0),
                "Focal Plane Resolution unit:", "Not specified"},
        TagCase{"SensingMethod", Short(0xA217, 2),
                "Sensing method:", "1-chip colour area sensor"},
        // "Other unchanged" keeps the SHORT's four hexadecimal digits.
        TagCase{"SensingMethodOther", Short(0xA217, 10),
                "Sensing method:", "000A"},
        TagCase{"CustomProcessing", Short(0xA401, 1),
                "Custom processing:", "Post processed"},
        TagCase{"ExposureMode", Short(0xA402, 2),
                "Exposure mode:", "Auto bracket"},
        TagCase{"ExposureModeOther", Short(0xA402, 3),
                "Exposure mode:", "0003"},
        TagCase{"WhiteBalance", Short(0xA403, 6),
                "White balance:", "Speed Light"},
        TagCase{"SceneCapture", Short(0xA406, 3),
                "Scene capture type:", "Night"},
        TagCase{"GainControl", Short(0xA407, 2),
                "Gain control:", "High gain (up)Portrait"},
        TagCase{"Contrast", Short(0xA408, 2), "Contrast:", "High"},
        TagCase{"Saturation", Short(0xA409, 1), "Saturation:", "Low"},
        TagCase{"Sharpness", Short(0xA40A, 1), "Sharpness:", "Soft"},
        TagCase{"DistanceRange", Short(0xA40C, 2),
                "Subject distance range:", "Close"},
        TagCase{"DistanceRangeOther", Short(0xA40C, 0),
                "Subject distance range:", "Not specified"},
        TagCase{"FocalLength35", Short(0xA405, 28),
                "Focal length (35 mm equivalent):", "28 mm"},
        TagCase{"FocalLength35Zero", Short(0xA405, 0),
                "Focal length (35 mm equivalent):", "n/a"}),
    [](const auto& info) { return std::string(info.param.name); });

// The lens serial number is read as hexadecimal, so "1234" becomes 0x1234, 4660. Bits per sample
// lists the codes of the first four fetched characters. Intel order fetches only 08 00 of the six
// bytes, hence "8 0 0 0"; Motorola order fetches 00 08 00 08. An inline 8 is fetched as the digits
// "0008", whose character codes are 48 48 48 56. Stored texts keep their NUL in the listing, and
// inline ones lose it. Tags without a row are named by their number.
INSTANTIATE_TEST_SUITE_P(
    Texts, TagTableTest,
    ::testing::Values(
        TagCase{"MakeSonyInline", Ascii(0x010F, "SONY"),
                "Camera Make:", "SONY"},
        TagCase{"MakeSonyMotorola",
                {0x010F, kTypeAscii, 4, "SONY", "", false},
                "Camera Make:",
                "SONY"},
        TagCase{"MakeSonyUndefinedInline",
                {0x010F, kTypeUndefined, 4, "SONY"},
                "Camera Make:",
                "SONY"},
        TagCase{"MakeShortInline", Ascii(0x010F, "HTC\0"s),
                "Camera Make:", "HTC"},
        TagCase{"SoftwareShortInlineMotorola",
                {0x0131, kTypeAscii, 4, "8.0\0"s, "", false},
                "Software used:",
                "8.0"},
        // Vendor tags and the Windows title: the bytes as they are.
        TagCase{"WindowsTitleBytes",
                {0x9C9B, kTypeByte, 8, "", "T\0i\0t\0\0\0"s},
                "Unallocated TAG ...........  $9C9B:",
                "T\0i\0t\0\0\0"s},
        TagCase{"MakeWithNul", Ascii(0x010F, "SONY\0"s),
                "Camera Make:", "SONY\0"s},
        TagCase{"Title", Ascii(0x010E, "Harbour\0"s),
                "Image title:", "Harbour\0"s},
        TagCase{"XResolution", Rational(0x011A, 72, 1), "X-resolution:", "72"},
        TagCase{"YResolution", Rational(0x011B, 300, 7),
                "Y-resolution:", "42.8571428571429"},
        TagCase{"UniqueIdUpperCase", Ascii(0xA420, "4f6a1b2c9d\0"s),
                "Image Unique ID:", "4F6A1B2C9D\0"s},
        TagCase{"LensSerialNumber", Ascii(0xA435, "1234\0"s),
                "Lens Serial Number:", "4660"},
        TagCase{"MakerNoteHasNoCaption", Undefined(0x927C, "Nikon\0\x02"s), "",
                "Nikon\0\x02"s},
        TagCase{"SubjectLocation", Short(0x9214, 3),
                "Subject location:", "T B Implemented"},
        TagCase{"BitsPerSampleIntel",
                {0x0102, kTypeShort, 3, "", "\x08\0\x08\0\x08\0"s},
                "Bits per Sample:",
                "8 0 0 0"},
        TagCase{"BitsPerSampleMotorola",
                {0x0102, kTypeShort, 3, "", "\0\x08\0\x08\0\x08"s, false},
                "Bits per Sample:",
                "0 8 0 8"},
        TagCase{"BitsPerSampleInline", Short(0x0102, 8),
                "Bits per Sample:", "48 48 48 56"},
        TagCase{"OffsetSchema",
                {0xEA1D, kTypeSLong, 1, Le32(4128)},
                "Offset Schema:",
                "00100000"},
        TagCase{"UnknownTagNamesItself",
                {0x8825, kTypeLong, 1, Le32(0x026A)},
                "Unallocated TAG ...........  $8825:",
                "026A"},
        TagCase{"UnknownTagAsciiFetched", Ascii(0x02BC, "<x:xmpmeta\0"s),
                "Unallocated TAG ...........  $02BC:", "<x:xmpmeta\0"s}),
    [](const auto& info) { return std::string(info.param.name); });

// Short exposures are listed as one over the rounded reciprocal, so 10/150 becomes 1/15, while a
// quarter of a second stays a decimal. The patterns differ in their leading zero: one half is
// ".50" as a maximum aperture, yet 0.66 is "0.7" as an F number. Focal plane resolutions are the
// whole part plus one: 3615.06 gives 3616 and an exact 4000 gives 4001. The extreme exposure bias
// is 2147483647 over -2147483648, just short of -1, and rounds to "-1.0". A lens specification
// shows only the first of its four numbers.
INSTANTIATE_TEST_SUITE_P(
    Numbers, TagTableTest,
    ::testing::Values(
        TagCase{"ExposureShort", Rational(0x829A, 1, 250),
                "Exposure time:", "1/250 sec"},
        TagCase{"ExposureQuarter", Rational(0x829A, 1, 4),
                "Exposure time:", "0.25 sec"},
        TagCase{"ExposureZero", Rational(0x829A, 0, 1),
                "Exposure time:", "0.00 sec"},
        TagCase{"ExposureLong", Rational(0x829A, 2, 1),
                "Exposure time:", "2.00 sec"},
        TagCase{"ExposureFifteenth", Rational(0x829A, 10, 150),
                "Exposure time:", "1/15 sec"},
        TagCase{"FNumber", Rational(0x829D, 28, 10),
                "Lens aperture (F number):", "2.8"},
        TagCase{"FNumberRounds", Rational(0x829D, 66, 100),
                "Lens aperture (F number):", "0.7"},
        TagCase{"CompressedBits", Rational(0x9102, 5, 1),
                "Image compression mode (bit/pixel):", "5.0 bits/pixel"},
        TagCase{"ShutterSpeed",
                {0x9201, kTypeSRational, 1, "", LeRational(6977, 1000)},
                "Shutter speed value (Tv):",
                "6.98"},
        TagCase{"Aperture", Rational(0x9202, 28, 10),
                "Lens aperture value (Av):", "2.80"},
        TagCase{"BrightnessNegative", SRational(0x9203, -1, 3),
                "Brightness (Bv):", "-0.33"},
        TagCase{"ExposureBias", SRational(0x9204, -2, 3),
                "Exposure compensation:", "-0.7"},
        TagCase{"ExposureBiasZero", SRational(0x9204, 0, 1),
                "Exposure compensation:", "0.0"},
        TagCase{"ExposureBiasNegativeDenominator",
                SRational(0x9204, 2147483647, -2147483647 - 1),
                "Exposure compensation:", "-1.0"},
        TagCase{"ShutterSpeedBothNegative", SRational(0x9201, -11265, -1000),
                "Shutter speed value (Tv):", "11.27"},
        TagCase{"BrightnessZeroDenominator", SRational(0x9203, 5, 0),
                "Brightness (Bv):", "Not specified"},
        TagCase{"MaxAperture", Rational(0x9205, 297, 100),
                "Lens maximum aperture:", "2.97"},
        TagCase{"MaxApertureBelowOne", Rational(0x9205, 1, 2),
                "Lens maximum aperture:", ".50"},
        TagCase{"FocalLength", Rational(0x920A, 25, 1),
                "Focal length (actual):", "25.0 mm"},
        TagCase{"FocalLengthBelowOne", Rational(0x920A, 1, 2),
                "Focal length (actual):", ".5 mm"},
        TagCase{"FocalPlaneX", Rational(0xA20E, 361506, 100),
                "Focal plane X-resolution:", "3616 pixels/unit"},
        TagCase{"FocalPlaneYExact", Rational(0xA20F, 4000, 1, false),
                "Focal plane Y-resolution:", "4001 pixels/unit"},
        TagCase{"ZoomOne", Rational(0xA404, 1, 1),
                "Digital zoon ratio:", "Zoom not used"},
        TagCase{"ZoomZeroDenominator", Rational(0xA404, 0, 0),
                "Digital zoon ratio:", "Zoom not used"},
        TagCase{"ZoomUsed", Rational(0xA404, 3, 2),
                "Digital zoon ratio:", "1.5 \xD7"},
        TagCase{"LensSpecification",
                {0xA432, kTypeRational, 4, "",
                 LeRational(24, 1) + LeRational(70, 1) + LeRational(28, 10) +
                     LeRational(4, 1)},
                "Lens Specification:",
                "24.00"}),
    [](const auto& info) { return std::string(info.param.name); });

// Versions, components, file source and scene type are fetched as one number, so the same file
// bytes give different digits in each order and the rules must bring both to one text. In the
// flash code bit 0 means fired; without it the rest is not listed, as for 0x10. Bits 3 and 4 give
// the mode: 0x09 has the first alone, 0x11 the second alone, 0x19 both, which is auto. Bit 6, in
// 0x41, is red-eye. The colour filter pattern turns each of its eight bytes into a letter, 0 to R,
// 1 to G and 2 to B.
INSTANTIATE_TEST_SUITE_P(
    Rules, TagTableTest,
    ::testing::Values(
        TagCase{"ExifVersionIntel", Undefined(0x9000, "0230"),
                "Exif version:", "0230"},
        TagCase{"ExifVersionMotorola", Undefined(0x9000, "0220", false),
                "Exif version:", "0220"},
        TagCase{"FlashpixVersion", Undefined(0xA000, "0100"),
                "Supported Flashpix version:", "0100"},
        TagCase{"ComponentsIntel", Undefined(0x9101, "\x01\x02\x03\0"s),
                "Component configuration:", "YCbCr"},
        TagCase{"ComponentsMotorola",
                Undefined(0x9101, "\x01\x02\x03\0"s, false),
                "Component configuration:", "YCbCr"},
        TagCase{"ComponentsRgb", Undefined(0x9101, "\x04\x05\x06\0"s),
                "Component configuration:", "RGB"},
        TagCase{"FlashFiredAuto", Short(0x9209, 0x19),
                "Flash:", "Fired / auto mode / red-eye off"},
        TagCase{"FlashNotFired", Short(0x9209, 0x10), "Flash:", "Did not fire"},
        TagCase{"FlashRedEye", Short(0x9209, 0x41),
                "Flash:", "Fired / red-eye on"},
        TagCase{"FlashCompulsory", Short(0x9209, 0x09),
                "Flash:", "Fired / compulsory firing / red-eye off"},
        TagCase{"FlashSuppressed", Short(0x9209, 0x11, false),
                "Flash:", "Fired / compulsory suppression / red-eye off"},
        TagCase{"SubSecIntel", Ascii(0x9291, "52\0"s),
                "Sub Sec Time (original):", "52"},
        TagCase{"SubSecMotorola",
                {0x9292, kTypeAscii, 3, "52\0"s, "", false},
                "Sub Sec Time (digitised):",
                "52"},
        // More than four characters stand at an offset, listed as they are.
        TagCase{"SubSecLongIntel", Ascii(0x9291, "935476\0"s),
                "Sub Sec Time (original):", "935476\0"s},
        TagCase{"SubSecLongMotorola",
                {0x9291, kTypeAscii, 7, "", "935476\0"s, false},
                "Sub Sec Time (original):",
                "935476\0"s},
        TagCase{"SubSecUndefinedInline", Undefined(0x9291, "52\0"s),
                "Sub Sec Time (original):", "52"},
        // The version written as ASCII with its NUL, at an offset.
        TagCase{"ExifVersionAscii", Ascii(0x9000, "0230\0"s),
                "Exif version:", "0230"},
        TagCase{"FlashpixVersionAsciiMotorola",
                {0xA000, kTypeAscii, 5, "", "0100\0"s, false},
                "Supported Flashpix version:",
                "0100"},
        TagCase{"ExifVersionAsciiInline", Ascii(0x9000, "0220"),
                "Exif version:", "0220"},
        TagCase{"FileSourceIntel", Undefined(0xA300, "\x03"s),
                "File source:", "Digital camera"},
        TagCase{"FileSourceMotorola", Undefined(0xA300, "\x03"s, false),
                "File source:", "Digital camera"},
        TagCase{"FileSourceOtherUnchanged", Undefined(0xA300, "\x05"s),
                "File source:", "00000005"},
        TagCase{"SceneType", Undefined(0xA301, "\x01"s),
                "Scene type:", "Directly photographed"},
        TagCase{"SceneTypeOther", Undefined(0xA301, "\x02"s, false),
                "Scene type:", "Not defined"},
        TagCase{"ColourFilterPattern",
                Undefined(0xA302, "\0\x02\0\x02\0\x01\x01\x02"s, false),
                "Colour Filter Array Pattern:", "RBRBRGGB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TagTableRowsTest, KnowsNinetyOneTagsEachWithItsOwnCaption) {
  std::vector<uint16_t> tags;
  for (const TagRow& row : TagRows()) tags.push_back(row.tag);
  // Adding or removing a row means changing this count, and the two ends below if the row is the
  // first or the last.
  EXPECT_EQ(tags.size(), 91u);
  EXPECT_EQ(tags.front(), 0x0100);
  EXPECT_EQ(tags.back(), 0xEA1D);
  // These tags have no row, so the lookup gives a null pointer and callers must check it before
  // reading a caption. Some are still used elsewhere: 0x9011 sets the position's offset.
  for (uint16_t tag : {0x8769, 0x8825, 0x9011, 0x0111, 0xA433}) {
    EXPECT_EQ(FindTagRow(tag), nullptr) << Hex(tag, 4);
  }
}

// One tag has a row and the other has none, so both ways to a caption are covered. The stored
// bytes would make a good camera model, but with type 0 they are not taken as text and the camera
// set beforehand stays.
TEST(DecodeTagTest, TypeZeroIsListedGenericallyAndSetsNothing) {
  for (uint16_t tag : {0x0110, 0x0300}) {
    EntryDecoder decoder({tag, 0, 8, "", "Camera\0\0"s});
    decoder.position().camera = "Earlier";
    EXPECT_EQ(decoder.Decode(), tag == 0x0110
                                    ? "Camera Model:"
                                    : "Unallocated TAG ...........  $0300:");
    EXPECT_EQ(decoder.value_text(), "Not specified");
    EXPECT_EQ(decoder.position().camera, "Earlier");
  }
}

// The separator has to be honoured twice, when the fetched number is read and when the result is
// written. 361506/100 shows the first alone: it has a fraction on the way in and none in the
// listing.
TEST(DecodeTagTest, PatternsUseTheGivenDecimalSeparator) {
  EntryDecoder f_number(Rational(0x829D, 28, 10), ',');
  f_number.Decode();
  EXPECT_EQ(f_number.value_text(), "2,8");
  EntryDecoder exposure(Rational(0x829A, 1, 2), ',');
  exposure.Decode();
  EXPECT_EQ(exposure.value_text(), "0,50 sec");
  EntryDecoder focal_plane(Rational(0xA20E, 361506, 100), ',');
  focal_plane.Decode();
  EXPECT_EQ(focal_plane.value_text(), "3616 pixels/unit");
}

// ---------------------------------------------------------------------------
// The position texts.

TEST(DecodeTagTest, CreationDateTimeSetsTimeAndDateTime) {
  // The listed text keeps its closing NUL; the position takes the date and time without it, and
  // the time alone as hours and minutes.
  EntryDecoder decoder(Ascii(0x9003, "2009:07:14 16:32:08\0"s));
  EXPECT_EQ(decoder.Decode(), "Date/Time (creation):");
  EXPECT_EQ(decoder.value_text(), "2009:07:14 16:32:08\0"s);
  EXPECT_EQ(decoder.position().time, "16:32");
  EXPECT_EQ(decoder.position().datetime, "2009:07:14 16:32:08");
}

// The value is the same well-formed text as for 0x9003, so only the tag number can be what keeps
// it out of the position.
TEST(DecodeTagTest, DigitisedDateTimeSetsNothing) {
  EntryDecoder decoder(Ascii(0x9004, "2009:07:14 16:32:08\0"s));
  decoder.Decode();
  EXPECT_EQ(decoder.position().time, "");
  EXPECT_EQ(decoder.position().datetime, "");
}

TEST(DecodeTagTest, CameraModelEndsBeforeItsFirstNul) {
  struct Case {
    std::string value;
    std::string camera;
  };
  // The listing keeps every NUL while the camera stops at the first. The last model is 32
  // characters with a count of 32, so taking off a final character unseen would lose its "A".
  for (const Case& c : {
           Case{"E-M10II\0"s, "E-M10II"},
           // Padding NULs after the model never reach a page or a file.
           Case{"DSC-RX1R\0\0\0\0\0\0\0\0"s, "DSC-RX1R"},
           // A model that fills its count has no NUL to lose.
           Case{"KODAK CX7530 ZOOM DIGITAL CAMERA"s,
                "KODAK CX7530 ZOOM DIGITAL CAMERA"},
       }) {
    EntryDecoder decoder(Ascii(0x0110, c.value));
    EXPECT_EQ(decoder.Decode(), "Camera Model:");
    EXPECT_EQ(decoder.value_text(), c.value);
    EXPECT_EQ(decoder.position().camera, c.camera);
  }
}

// The tag has no row, so it is listed under the generic caption, yet it still sets the offset:
// what goes into the position does not depend on the tag table.
TEST(DecodeTagTest, OffsetTimeOriginalIsKeptForTheGpxTime) {
  EntryDecoder decoder(Ascii(0x9011, "+02:00\0"s));
  EXPECT_EQ(decoder.Decode(), "Unallocated TAG ...........  $9011:");
  EXPECT_EQ(decoder.value_text(), "+02:00\0"s);
  EXPECT_EQ(decoder.position().offset, "+02:00");
}

// An entry with another tag must leave texts already set alone; otherwise a later entry would wipe
// what an earlier one had found.
TEST(DecodeTagTest, PositionTextsStayWhenTheTagsAreMissing) {
  EntryDecoder decoder(Short(0x0112, 1));
  decoder.position().time = "10:00";
  decoder.position().camera = "Earlier";
  decoder.Decode();
  EXPECT_EQ(decoder.position().time, "10:00");
  EXPECT_EQ(decoder.position().camera, "Earlier");
}

// ---------------------------------------------------------------------------
// A value of a form its rule was not written for is listed as fetched under
// the row's caption; it never ends the read.

struct GenericCase {
  const char* name;
  Entry entry;
  std::string text;  // the value as fetched
};

class DecodeTagGenericTest : public ::testing::TestWithParam<GenericCase> {};

TEST_P(DecodeTagGenericTest, ListsTheValueAsFetched) {
  EntryDecoder decoder(GetParam().entry);
  std::string caption;
  // The caption is assigned inside the assertion so that an exception fails this case with its
  // name and the checks below never see a half-made result.
  ASSERT_NO_THROW(caption = decoder.Decode());
  const TagRow* row = FindTagRow(GetParam().entry.tag);
  // Stops the test before the row is used; a case whose tag is not in the table belongs in another
  // suite.
  ASSERT_NE(row, nullptr);
  // The table holds captions without the colon, which the decoder adds.
  EXPECT_EQ(caption, std::string(row->caption) + ":");
  EXPECT_EQ(decoder.value_text(), GetParam().text);
}

// Each value defeats its row's reading and comes back as Fetch would give it. "12G4" has a letter
// beyond F, so the lens serial number is no hexadecimal number; "00AB" is no decimal one for the
// offset schema. 200 SHORTs are 400 bytes and fetch as nothing, which leaves the version and scene
// rules an empty text. Three SHORTs are six bytes and must be stored, so the width's field is
// taken as an offset, and 0x80000000 lies far outside the data.
INSTANTIATE_TEST_SUITE_P(
    Forms, DecodeTagGenericTest,
    ::testing::Values(
        GenericCase{"FloatReadAsNumber",
                    {0x0100, kTypeFloat, 1, "abcd"},
                    "Not specified"},
        GenericCase{"FetchedShortsReadAsHex",
                    {0x0100, kTypeShort, 3, "", "\xA0\x0F\x01\0\x02\0"s},
                    "\x02\0"s},
        GenericCase{"LensSerialBeyondF", Ascii(0xA435, "12G4\0"s), "12G4\0"s},
        GenericCase{"AsciiReadAsNumber", Ascii(0x829D, "f/2.8\0"s), "f/2.8\0"s},
        GenericCase{
            "VersionOfNothing", {0x9000, kTypeShort, 200, Le32(16)}, ""},
        GenericCase{"FileSourceNotHex", Ascii(0xA300, "XYZ\0\0"s), "XYZ\0\0"s},
        GenericCase{
            "SceneTypeShortText", {0xA301, kTypeShort, 200, Le32(16)}, ""},
        GenericCase{"FlashOfNulBytes",
                    {0x9209, kTypeSLong, 2, "", std::string(8, '\0')},
                    std::string(8, '\0')},
        GenericCase{"OffsetSchemaHexDigits", Short(0xEA1D, 0xAB), "00AB"},
        GenericCase{"WidthOutsideTheData",
                    {0x0100, kTypeShort, 3, Le32(0x80000000)},
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A creation date of the wrong shape empties the time rather than leaving the earlier one, unlike
// an entry with another tag. Seconds may be missing, but dashes in the date, blanks for digits or
// a date alone give no time.
TEST(DecodeTagTest, TimeComesOnlyFromADateTimeOfItsShape) {
  struct Case {
    std::string value;
    const char* time;
  };
  for (const Case& c :
       {Case{"2009:07:14 16:32:08\0"s, "16:32"},
        Case{"2009:07:14 16:32\0"s, "16:32"},
        Case{"    :  :     :  :  \0"s, ""}, Case{"2009:07:14\0"s, ""},
        Case{"2009-07-14 16:32:08\0"s, ""}}) {
    EntryDecoder decoder(Ascii(0x9003, c.value));
    decoder.position().time = "Earlier";
    decoder.Decode();
    EXPECT_EQ(decoder.position().time, c.time) << c.value;
  }
}

// "QSS" with its NUL is four bytes and so sits in the field. Inline ASCII loses its NUL when
// fetched, so listing and camera are equal here, while a stored model keeps the NUL in its
// listing.
TEST(DecodeTagTest, CameraModelHeldInlineIsItsCharacters) {
  EntryDecoder decoder(Ascii(0x0110, "QSS\0"s));
  EXPECT_EQ(decoder.Decode(), "Camera Model:");
  EXPECT_EQ(decoder.value_text(), "QSS");
  EXPECT_EQ(decoder.position().camera, "QSS");
}

}  // namespace
}  // namespace rideridu
