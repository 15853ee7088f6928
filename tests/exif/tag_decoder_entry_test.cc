// DecodeTag and FetchExifValue on single directory entries: value texts by
// field type, the tag table's rows, the position texts and the error paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "exif/byte_source.h"
#include "exif/errors.h"
#include "exif/photo_position.h"
#include "exif/reader_state.h"
#include "exif/tag_decoder.h"
#include "exif/tag_table.h"
#include "exif/value_routines.h"

namespace rideridu {
namespace {

using namespace std::string_literals;

constexpr int64_t kDataOffset = 16;  // where a fetched value's bytes stand
constexpr int64_t kReaderPosition = 5;

std::string Hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// One directory entry as the reader hands it over: `field` holds the four
// bytes of the value field in file order; with `data` instead, the value
// stands at kDataOffset and the field holds that offset.
struct Entry {
  uint16_t tag;
  uint16_t type;
  uint32_t count;
  std::string field = {};
  std::string data = {};
  bool intel = true;
};

class EntryDecoder {
 public:
  explicit EntryDecoder(const Entry& entry, char separator = '.')
      : entry_(entry) {
    std::string bytes(kDataOffset, '\xEE');
    bytes += entry.data;
    source_.emplace(ByteSource::FromBytes(bytes));
    source_->Seek(kReaderPosition);
    state_.source = &*source_;
    state_.intel_order = entry.intel;
    state_.tiff_base = 1;  // a stored offset is the file position itself
    state_.position = &position_;
    state_.decimal_separator = separator;
    state_.tag_value_text = "earlier text";
  }

  std::string ValueHex() const {
    if (!entry_.data.empty()) return Hex(kDataOffset, 8);
    std::string field = entry_.field;
    field.resize(4, '\0');
    return HexText(reinterpret_cast<const uint8_t*>(field.data()), 4,
                   entry_.intel);
  }
  std::string Decode() {
    return DecodeTag(state_, Hex(entry_.tag, 4), Hex(entry_.type, 4),
                     Hex(entry_.count, 8), ValueHex());
  }
  std::string Fetch() {
    return FetchExifValue(state_, Hex(entry_.type, 4), Hex(entry_.count, 8),
                          ValueHex());
  }

  const std::string& value_text() const { return state_.tag_value_text; }
  int64_t file_position() const { return source_->position(); }
  PhotoPosition& position() { return position_; }

 private:
  Entry entry_;
  std::optional<ByteSource> source_;
  PhotoPosition position_;
  ReaderState state_;
};

// Little-endian ("II") and big-endian ("MM") byte strings.
std::string Le16(uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
std::string Be16(uint16_t v) { return {char(v >> 8), char(v & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
std::string Be32(uint32_t v) { return Be16(v >> 16) + Be16(v & 0xFFFF); }
std::string LeRational(int32_t n, int32_t d) {
  return Le32(static_cast<uint32_t>(n)) + Le32(static_cast<uint32_t>(d));
}
std::string BeRational(int32_t n, int32_t d) {
  return Be32(static_cast<uint32_t>(n)) + Be32(static_cast<uint32_t>(d));
}

enum Type : uint16_t {
  kByte = 1,
  kAscii = 2,
  kShort = 3,
  kLong = 4,
  kRational = 5,
  kSByte = 6,
  kUndefined = 7,
  kSShort = 8,
  kSLong = 9,
  kSRational = 10,
  kFloat = 11,
  kDouble = 12,
};

// ---------------------------------------------------------------------------
// FetchExifValue: the value text of each field type.

struct FetchCase {
  const char* name;
  Entry entry;
  std::string text;
};

class FetchTest : public ::testing::TestWithParam<FetchCase> {};

TEST_P(FetchTest, GivesValueTextAndKeepsFilePosition) {
  EntryDecoder decoder(GetParam().entry);
  EXPECT_EQ(decoder.Fetch(), GetParam().text);
  EXPECT_EQ(decoder.file_position(), kReaderPosition);
}

INSTANTIATE_TEST_SUITE_P(
    ByType, FetchTest,
    ::testing::Values(
        FetchCase{"ShortIntel", {0x0100, kShort, 1, "\xA0\x0F\0\0"s}, "0FA0"},
        FetchCase{"ShortMotorola",
                  {0x0100, kShort, 1, "\x0F\xA0\0\0"s, "", false},
                  "0FA0"},
        // A second SHORT held inline is ignored in both orders.
        FetchCase{
            "TwoShortsIntel", {0x0100, kShort, 2, "\x01\0\x02\0"s}, "0001"},
        FetchCase{"TwoShortsMotorola",
                  {0x0100, kShort, 2, "\0\x01\0\x02"s, "", false},
                  "0001"},
        // Fetched SHORTs: bytes 5 to 8 in Intel order, 1 to 4 in Motorola.
        FetchCase{"FetchedShortsIntel",
                  {0x0102, kShort, 3, "", "\x08\0\x09\0\x0A\0"s},
                  "\x0A\0"s},
        FetchCase{"FetchedShortsMotorola",
                  {0x0102, kShort, 3, "", "\0\x08\0\x09\0\x0A"s, false},
                  "\0\x08\0\x09"s},
        FetchCase{
            "LongLow16Bits", {0x8769, kLong, 1, Le32(0x0001026A)}, "026A"},
        FetchCase{"LongMotorola",
                  {0x8769, kLong, 1, Be32(0x0001026A), "", false},
                  "026A"},
        FetchCase{"ByteInline", {0x0100, kByte, 1, "\xFF\0\0\0"s}, "255"},
        FetchCase{
            "SLongReadsSigned", {0x0100, kSLong, 1, Le32(0xFFFFFFFF)}, "-1"},
        FetchCase{"SShortWholeField",
                  {0x0100, kSShort, 1, Le32(0x00010002)},
                  "65538"},
        // Fetched one-byte values are read as hexadecimal digit characters.
        FetchCase{
            "ByteFetchedDigits", {0x0100, kByte, 5, "", "12345"}, "74565"},
        FetchCase{"AsciiInlineIsHex", {0x010F, kAscii, 4, "SONY"}, "594E4F53"},
        FetchCase{"AsciiInlineMotorola",
                  {0x010F, kAscii, 4, "SONY", "", false},
                  "534F4E59"},
        FetchCase{"AsciiFetchedKeepsNul",
                  {0x010F, kAscii, 5, "", "SONY\0"s},
                  "SONY\0"s},
        FetchCase{"AsciiFourSpaces",
                  {0x010F, kAscii, 8, "", "    abc\0"s},
                  "Not specified"},
        FetchCase{"AsciiCutTo255",
                  {0x010E, kAscii, 300, "", std::string(300, 'a')},
                  std::string(255, 'a')},
        FetchCase{
            "UndefinedInline", {0x9000, kUndefined, 4, "0230"}, "30333230"},
        FetchCase{"UndefinedFetched",
                  {0x927C, kUndefined, 6, "", "ab\0cd\0"s},
                  "ab\0cd\0"s},
        FetchCase{"RationalWhole",
                  {0x011A, kRational, 1, "", LeRational(72, 1)},
                  "72"},
        FetchCase{"RationalFifteenDigits",
                  {0x011A, kRational, 1, "", LeRational(300, 7)},
                  "42.8571428571429"},
        FetchCase{"RationalMotorola",
                  {0x011A, kRational, 1, "", BeRational(300, 7), false},
                  "42.8571428571429"},
        FetchCase{"RationalFirstOfThree",
                  {0x0000, kRational, 3, "",
                   LeRational(1, 4) + LeRational(9, 1) + LeRational(7, 1)},
                  "0.25"},
        FetchCase{"RationalZeroDenominator",
                  {0x011A, kRational, 1, "", LeRational(5, 0)},
                  "0"},
        FetchCase{"RationalNegativeDenominator",
                  {0x011A, kRational, 1, "", LeRational(1, -2)},
                  "-0.5"},
        FetchCase{"RationalSmallIsScientific",
                  {0x011A, kRational, 1, "", LeRational(1, 1000000)},
                  "1E-6"},
        FetchCase{"SRationalNegative",
                  {0x9204, kSRational, 1, "", LeRational(-2, 3)},
                  "-0.666666666666667"},
        FetchCase{"SRationalNegativeDenominator",
                  {0x9204, kSRational, 1, "", LeRational(2, -3)},
                  "Not specified"},
        FetchCase{"SRationalZeroDenominator",
                  {0x9204, kSRational, 1, "", LeRational(2, 0)},
                  "0"},
        FetchCase{
            "Float", {0x011A, kFloat, 1, "\0\0\x80\x3F"s}, "Not specified"},
        FetchCase{"Double",
                  {0x011A, kDouble, 1, "", "\0\0\0\0\0\0\xF0\x3F"s},
                  "Not specified"},
        FetchCase{"TypeZero", {0x011A, 0, 1, "abcd"}, "Not specified"},
        FetchCase{"TypeThirteen", {0x011A, 13, 100, "abcd"}, "Not specified"},
        FetchCase{"TypeFFFF", {0x011A, 0xFFFF, 100, "abcd"}, "Not specified"},
        // 200 SHORTs are 400 bytes: too long for the value buffer.
        FetchCase{"TooLongForBuffer", {0x0111, kShort, 200, Le32(16)}, ""},
        FetchCase{"RationalsTooLong", {0x0111, kRational, 32, Le32(16)}, ""},
        // The count reads as a signed number: FFFFFFFF is -1, a value that
        // fits the field, so nothing is read.
        FetchCase{"CountMinusOne",
                  {0x010F, kAscii, 0xFFFFFFFF, Le32(16)},
                  "00000010"},
        // An offset at or beyond the end of the file gives NUL bytes.
        FetchCase{"OffsetPastEnd",
                  {0x010F, kAscii, 6, Le32(1000)},
                  std::string(6, '\0')},
        FetchCase{
            "RationalPastEnd", {0x011A, kRational, 1, Le32(0x7FFFFFF0)}, "0"},
        FetchCase{"ValuePartlyPastEnd",
                  {0x010F, kAscii, 8, "", "ABC"},
                  "ABC\0\0\0\0\0"s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FetchExifValueTest, OffsetBeforeStartOfFileIsFileError) {
  EntryDecoder decoder({0x010F, kAscii, 8, Le32(0xFFFFFF00)});
  EXPECT_THROW(decoder.Fetch(), FileError);
  EXPECT_EQ(decoder.file_position(), kReaderPosition);
}

TEST(FetchExifValueTest, FetchedDigitsThatAreNotHexadecimalAreConversionError) {
  EntryDecoder raw({0x0100, kByte, 5, "", "\x01\x02\x03\x04\x05"});
  EXPECT_THROW(raw.Fetch(), ConversionError);
  EXPECT_EQ(raw.file_position(), kReaderPosition);
  EntryDecoder nul_bytes({0x0100, kSLong, 2, "", std::string(8, '\0')});
  EXPECT_THROW(nul_bytes.Fetch(), ConversionError);
}

TEST(FetchExifValueTest, RationalUsesGivenDecimalSeparator) {
  EntryDecoder decoder({0x011A, kRational, 1, "", LeRational(300, 7)}, ',');
  EXPECT_EQ(decoder.Fetch(), "42,8571428571429");
}

// ---------------------------------------------------------------------------
// DecodeTag: caption and value text by the tag table.

struct TagCase {
  const char* name;
  Entry entry;
  std::string caption;
  std::string text;
};

class TagTableTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagTableTest, GivesCaptionAndValueText) {
  EntryDecoder decoder(GetParam().entry);
  EXPECT_EQ(decoder.Decode(), GetParam().caption);
  EXPECT_EQ(decoder.value_text(), GetParam().text);
  EXPECT_EQ(decoder.file_position(), kReaderPosition);
}

Entry Short(uint16_t tag, uint16_t code, bool intel = true) {
  return {tag, kShort, 1, intel ? Le16(code) + "\0\0"s : Be16(code) + "\0\0"s,
          "",  intel};
}
Entry Rational(uint16_t tag, int32_t n, int32_t d, bool intel = true) {
  return {tag,  kRational, 1, "", intel ? LeRational(n, d) : BeRational(n, d),
          intel};
}
Entry SRational(uint16_t tag, int32_t n, int32_t d) {
  return {tag, kSRational, 1, "", LeRational(n, d)};
}
Entry Ascii(uint16_t tag, std::string text) {
  uint32_t count = static_cast<uint32_t>(text.size());
  return count <= 4 ? Entry{tag, kAscii, count, text}
                    : Entry{tag, kAscii, count, "", text};
}
Entry Undefined(uint16_t tag, std::string bytes, bool intel = true) {
  uint32_t count = static_cast<uint32_t>(bytes.size());
  return count <= 4 ? Entry{tag, kUndefined, count, bytes, "", intel}
                    : Entry{tag, kUndefined, count, "", bytes, intel};
}

INSTANTIATE_TEST_SUITE_P(
    Codes, TagTableTest,
    ::testing::Values(
        TagCase{"Width", Short(0x0100, 4000), "Pixels per row:", "4000"},
        TagCase{"WidthMotorola", Short(0x0100, 4000, false),
                "Pixels per row:", "4000"},
        TagCase{"ExifImageWidthLong",
                {0xA002, kLong, 1, Le32(3264)},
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
                {0x0128, kFloat, 1, "abcd"},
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

INSTANTIATE_TEST_SUITE_P(
    Texts, TagTableTest,
    ::testing::Values(
        TagCase{"MakeSonyInline", Ascii(0x010F, "SONY"),
                "Camera Make:", "SONY"},
        TagCase{"MakeSonyMotorolaStaysHex",
                {0x010F, kAscii, 4, "SONY", "", false},
                "Camera Make:",
                "534F4E59"},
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
                {0x0102, kShort, 3, "", "\x08\0\x08\0\x08\0"s},
                "Bits per Sample:",
                "8 0 0 0"},
        TagCase{"BitsPerSampleMotorola",
                {0x0102, kShort, 3, "", "\0\x08\0\x08\0\x08"s, false},
                "Bits per Sample:",
                "0 8 0 8"},
        TagCase{"BitsPerSampleInline", Short(0x0102, 8),
                "Bits per Sample:", "48 48 48 56"},
        TagCase{"OffsetSchema",
                {0xEA1D, kSLong, 1, Le32(4128)},
                "Offset Schema:",
                "00100000"},
        TagCase{"UnknownTagNamesItself",
                {0x8825, kLong, 1, Le32(0x026A)},
                "Unallocated TAG ...........  $8825:",
                "026A"},
        TagCase{"UnknownTagAsciiFetched", Ascii(0x02BC, "<x:xmpmeta\0"s),
                "Unallocated TAG ...........  $02BC:", "<x:xmpmeta\0"s}),
    [](const auto& info) { return std::string(info.param.name); });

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
                {0x9201, kSRational, 1, "", LeRational(6977, 1000)},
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
                {0xA432, kRational, 4, "",
                 LeRational(24, 1) + LeRational(70, 1) + LeRational(28, 10) +
                     LeRational(4, 1)},
                "Lens Specification:",
                "24.00"}),
    [](const auto& info) { return std::string(info.param.name); });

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
                {0x9292, kAscii, 3, "52\0"s, "", false},
                "Sub Sec Time (digitised):",
                "52"},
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
  EXPECT_EQ(tags.size(), 91u);
  EXPECT_EQ(tags.front(), 0x0100);
  EXPECT_EQ(tags.back(), 0xEA1D);
  for (uint16_t tag : {0x8769, 0x8825, 0x9011, 0x0111, 0xA433}) {
    EXPECT_EQ(FindTagRow(tag), nullptr) << Hex(tag, 4);
  }
}

TEST(DecodeTagTest, TypeZeroLeavesEverythingAsItWas) {
  EntryDecoder decoder({0x0110, 0, 8, "", "Camera\0\0"s});
  decoder.position().camera = "Earlier";
  EXPECT_EQ(decoder.Decode(), "");
  EXPECT_EQ(decoder.value_text(), "earlier text");
  EXPECT_EQ(decoder.position().camera, "Earlier");
  EXPECT_EQ(decoder.file_position(), kReaderPosition);
}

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
  EntryDecoder decoder(Ascii(0x9003, "2009:07:14 16:32:08\0"s));
  EXPECT_EQ(decoder.Decode(), "Date/Time (creation):");
  EXPECT_EQ(decoder.value_text(), "2009:07:14 16:32:08\0"s);
  EXPECT_EQ(decoder.position().time, "16:32");
  EXPECT_EQ(decoder.position().datetime, "2009:07:14 16:32:08");
}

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

TEST(DecodeTagTest, OffsetTimeOriginalIsKeptForTheGpxTime) {
  EntryDecoder decoder(Ascii(0x9011, "+02:00\0"s));
  EXPECT_EQ(decoder.Decode(), "Unallocated TAG ...........  $9011:");
  EXPECT_EQ(decoder.value_text(), "+02:00\0"s);
  EXPECT_EQ(decoder.position().offset, "+02:00");
}

TEST(DecodeTagTest, PositionTextsStayWhenTheTagsAreMissing) {
  EntryDecoder decoder(Short(0x0112, 1));
  decoder.position().time = "10:00";
  decoder.position().camera = "Earlier";
  decoder.Decode();
  EXPECT_EQ(decoder.position().time, "10:00");
  EXPECT_EQ(decoder.position().camera, "Earlier");
}

// ---------------------------------------------------------------------------
// Conversion errors leave DecodeTag at once with the fetched text in place.

struct ErrorCase {
  const char* name;
  Entry entry;
  std::string text_left;  // the value text at the moment of the error
};

class DecodeTagErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DecodeTagErrorTest, ThrowsConversionErrorWithFetchedTextLeft) {
  EntryDecoder decoder(GetParam().entry);
  EXPECT_THROW(decoder.Decode(), ConversionError);
  EXPECT_EQ(decoder.value_text(), GetParam().text_left);
  EXPECT_EQ(decoder.file_position(), kReaderPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Prescribed, DecodeTagErrorTest,
    ::testing::Values(
        ErrorCase{
            "FloatReadAsNumber", {0x0100, kFloat, 1, "abcd"}, "Not specified"},
        ErrorCase{"FetchedShortsReadAsHex",
                  {0x0100, kShort, 3, "", "\xA0\x0F\x01\0\x02\0"s},
                  "\x02\0"s},
        ErrorCase{"NegativeDenominatorWithPattern", SRational(0x9204, 2, -3),
                  "Not specified"},
        ErrorCase{"LensSerialBeyondF", Ascii(0xA435, "12G4\0"s), "12G4\0"s},
        ErrorCase{"AsciiReadAsNumber", Ascii(0x829D, "f/2.8\0"s), "f/2.8\0"s},
        ErrorCase{"SubSecHexDigit", Ascii(0x9291, "5:\0"s), "00003A35"},
        ErrorCase{"SubSecBeyondEnd", Ascii(0x9291, "12345\0"s), "12345\0"s},
        ErrorCase{"VersionOfNothing", {0x9000, kShort, 200, Le32(16)}, ""},
        ErrorCase{"FileSourceNotHex", Ascii(0xA300, "XYZ\0\0"s), "XYZ\0\0"s},
        ErrorCase{"SceneTypeShortText", {0xA301, kShort, 200, Le32(16)}, ""},
        ErrorCase{"FlashOfNulBytes",
                  {0x9209, kSLong, 2, "", std::string(8, '\0')},
                  "earlier text"},
        ErrorCase{"OffsetSchemaHexDigits", Short(0xEA1D, 0xAB), "00AB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeTagFileErrorTest, OffsetBeforeStartOfFileIsFileError) {
  EntryDecoder decoder({0x0110, kAscii, 8, Le32(0x80000000)});
  EXPECT_THROW(decoder.Decode(), FileError);
  EXPECT_EQ(decoder.value_text(), "earlier text");
  EXPECT_EQ(decoder.file_position(), kReaderPosition);
}

}  // namespace
}  // namespace rideridu
