// GPS directory entries: one table of rows, each naming its caption and the
// rule that makes its value text; the position numbers.
#include "exif/gps_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "exif/dms.h"
#include "base/file_error.h"
#include "exif/number_format.h"
#include "exif/tag_table.h"
#include "exif/value_routines.h"

namespace rideridu {
namespace {

enum class GpsRule {
  kAsFetched,
  kVersion,           // "2.2.0.0" from the decimal text of the version bytes
  kRefLetter,         // a reference letter, code list
  kAltitudeRef,       // the reference byte, code list
  kSingleRational,    // one rational with `pattern` and `suffix`
  kDegrees,           // three rationals in the degree form
  kHours,             // three rationals in the hour form
  kSatellites,        // "5" from the ASCII digit
  kStatus,            // "A" or "V"
  kProcessingMethod,  // "GPS" held inline
};

struct GpsRow {
  uint8_t tag;
  const char* caption;
  GpsRule rule;
  std::span<const CodeText> codes = {};
  const char* other = nullptr;  // null: the value as fetched
  const char* pattern = nullptr;
  const char* suffix = "";
};

constexpr CodeText kNorthSouth[] = {{78, "North"}, {83, "South"}};
constexpr CodeText kEastWest[] = {{69, "East"}, {87, "West"}};
constexpr CodeText kSeaLevel[] = {{0, "Above Sea-Level"},
                                  {1, "Below Sea-Level"}};
constexpr CodeText kMeasureMode[] = {{50, "2D Measurement"},
                                     {51, "3D Measurement"}};
constexpr CodeText kSpeedUnit[] = {{75, "kph"}, {77, "mph"}, {78, "knot"}};
constexpr CodeText kTrackRef[] = {{77, "Magnetic Direction"},
                                  {84, "True Direction"}};
constexpr CodeText kImageDirectionRef[] = {{77, "Magnetic North"},
                                           {84, "True North"}};
constexpr CodeText kBearingRef[] = {{77, "Magnetic"}, {84, "True"}};
constexpr CodeText kStatusCodes[] = {{65, "Measurement in Progress"},
                                     {86, "Measurement Interoperatability"}};

constexpr GpsRow kGpsRows[] = {
    {0x00, "GPS Version ID", GpsRule::kVersion},
    {0x01, "GPS Latitude ref", GpsRule::kRefLetter, kNorthSouth, "Unassigned"},
    {0x02, "GPS Latitude", GpsRule::kDegrees},
    {0x03, "GPS Longitude ref", GpsRule::kRefLetter, kEastWest, "Unassigned"},
    {0x04, "GPS Longitude", GpsRule::kDegrees},
    {0x05, "GPS Altitude ref", GpsRule::kAltitudeRef, kSeaLevel,
     "Not Specified"},
    {0x06,
     "GPS Altitude",
     GpsRule::kSingleRational,
     {},
     nullptr,
     "###0.##",
     " metres"},
    {0x07, "GPS Timestamp", GpsRule::kHours},
    {0x08, "GPS Satellites", GpsRule::kSatellites},
    {0x09, "GPS Status", GpsRule::kStatus, kStatusCodes},
    {0x0A, "GPS Measure Mode", GpsRule::kRefLetter, kMeasureMode},
    {0x0B,
     "GPS Degree of Precision",
     GpsRule::kSingleRational,
     {},
     nullptr,
     "###0.####",
     " metres"},
    {0x0C, "GPS Speed Ref", GpsRule::kRefLetter, kSpeedUnit, "Not Defined"},
    {0x0D,
     "GPS Receiver Speed",
     GpsRule::kSingleRational,
     {},
     nullptr,
     "###0.####",
     " metres/second"},
    {0x0E, "GPS Tracker Ref", GpsRule::kRefLetter, kTrackRef, "Not Defined"},
    {0x0F,
     "GPS Track",
     GpsRule::kSingleRational,
     {},
     nullptr,
     "##0.00",
     "\xB0"},
    {0x10, "GPS Image Direction Ref", GpsRule::kRefLetter, kImageDirectionRef,
     "Not Defined"},
    {0x11,
     "GPS Image Direction",
     GpsRule::kSingleRational,
     {},
     nullptr,
     "###0.##",
     " degrees"},
    {0x12, "GPS Geodetic Data", GpsRule::kAsFetched},
    {0x13, "GPS Dest Latitude Ref", GpsRule::kRefLetter, kNorthSouth,
     "Unassigned"},
    {0x14, "GPS Dest Latitude", GpsRule::kDegrees},
    {0x15, "GPS Dest Longitude Ref", GpsRule::kRefLetter, kEastWest,
     "Unassigned"},
    {0x16, "GPS Dest Longitude", GpsRule::kDegrees},
    {0x17, "GPS Dest Bearing Ref", GpsRule::kRefLetter, kBearingRef,
     "Unassigned"},
    {0x18,
     "GPS Dest Bearing",
     GpsRule::kSingleRational,
     {},
     nullptr,
     "###0.##",
     " degrees"},
    {0x19, "GPS Dest Distance Ref", GpsRule::kRefLetter, kSpeedUnit,
     "Not Defined"},
    {0x1A,
     "GPS Dest Distance",
     GpsRule::kSingleRational,
     {},
     nullptr,
     "###0.##",
     ""},
    {0x1B, "GPS Processing Method", GpsRule::kProcessingMethod},
    {0x1C, "GPS Area", GpsRule::kAsFetched},
    {0x1D, "GPS Date Stamp", GpsRule::kAsFetched},
    {0x1E, "GPS Differential Correction", GpsRule::kAsFetched},
    {0x1F, "GPS Horizontal Positioning Error", GpsRule::kAsFetched},
};
static_assert(std::size(kGpsRows) == 0x20, "one row per tag 0x00 to 0x1F");

constexpr uint16_t kLatitudeRefTag = 0x01;
constexpr uint16_t kLatitudeTag = 0x02;
constexpr uint16_t kLongitudeRefTag = 0x03;
constexpr uint16_t kLongitudeTag = 0x04;
constexpr uint16_t kAltitudeRefTag = 0x05;
constexpr uint16_t kAltitudeTag = 0x06;
constexpr uint16_t kTimeStampTag = 0x07;
constexpr uint16_t kDateStampTag = 0x1D;

// The value as fetched. With `digits`, an ASCII value held inline gives the
// field's hexadecimal digits, the form that the code rules read, instead of
// its characters. A 24-byte rational value has each half put most
// significant byte first.
std::string FetchGpsValue(const ReaderState& state, const IfdEntry& e,
                          bool digits) {
  if (e.type < 1 || e.type > 12) return "Not specified";
  if (e.at_offset() && !e.present) return "";  // outside the Exif data
  const bool fetched = e.at_offset();
  switch (e.type) {
    case kTypeByte:
      // Stored bytes are listed as they are, never read as hexadecimal digits.
      return fetched ? ValueBytes(state, e)
                     : std::to_string(static_cast<int32_t>(e.FieldNumber()));
    case kTypeAscii: {
      std::string text = fetched  ? ValueBytes(state, e)
                         : digits ? FieldHexText(e)
                                  : InlineCharacters(e);
      return text.starts_with("    ") ? "Not specified" : text;
    }
    case kTypeRational:
    case kTypeSRational: {
      if (!fetched) return FieldHexText(e);
      std::string bytes = ValueBytes(state, e);
      if (bytes.size() != 24) return bytes;
      std::string ordered;
      for (size_t at = 0; at < 24; at += 8) {
        ordered +=
            OrderRational(std::string_view(bytes).substr(at, 8), e.intel);
      }
      return ordered;
    }
    case kTypeUndefined:
      return fetched ? ValueBytes(state, e) : FieldHexText(e);
    default:
      return "Not specified";
  }
}

// The reference letter of a value text: the hex number of characters 1 and 2,
// or of 7 and 8 when that is 0, so a two-byte ASCII letter reads in either
// order.
int32_t RefLetter(const std::string& digits) {
  int32_t letter = HexToInt(digits.substr(0, 2));
  if (letter == 0)
    letter = HexToInt(digits.size() > 6 ? digits.substr(6, 2) : "");
  return letter;
}

// The altitude reference is one byte; its code is that byte, in either byte
// order.
int32_t AltitudeRefCode(const IfdEntry& e, const std::string& digits) {
  if (e.type == kTypeByte && e.signed_count() >= 1 && e.signed_count() <= 4) {
    return e.field[0];
  }
  return HexToInt(digits);
}

// The code a reference entry gives, or none for a value that gives no code.
int32_t ReferenceCode(const ReaderState& state, const IfdEntry& e) {
  try {
    std::string digits = FetchGpsValue(state, e, true);
    return e.tag == kAltitudeRefTag ? AltitudeRefCode(e, digits)
                                    : RefLetter(digits);
  } catch (const ConversionError&) {
    return -1;
  }
}

// The three rationals of a degree or hour entry, when it is one.
std::optional<std::array<Rational, 3>> ThreeRationals(const ReaderState& state,
                                                      const IfdEntry& e) {
  if (e.signed_count() != 3) return std::nullopt;
  std::array<Rational, 3> parts;
  for (int i = 0; i < 3; ++i) {
    std::optional<Rational> r = RationalAt(state, e, i);
    if (!r) return std::nullopt;
    parts[static_cast<size_t>(i)] = *r;
  }
  return parts;
}

std::optional<DmsSum> Degrees(const std::array<Rational, 3>& parts) {
  const Rational raw[3] = {parts[0], parts[1], parts[2]};
  return SumDms(raw);
}

// "33.856783°   (33°51'24.42")"; no component at all shows as zero.
std::string DegreeForm(const std::optional<DmsSum>& sum) {
  DmsDegrees d = DegreeTexts(sum ? *sum : DmsSum{});
  return d.decimal + "\xB0   (" + d.bracket + ")";
}

// "12:34:31.000000   (12 hr 34 min 31.00 sec)".
std::string HourForm(const std::array<Rational, 3>& parts) {
  double part[3];
  for (size_t i = 0; i < 3; ++i) {
    part[i] =
        parts[i].denominator > 0
            ? static_cast<double>(parts[i].numerator) / parts[i].denominator
            : 0;
  }
  // Whole hours and minutes round to the nearest, an exact half to the even
  // one.
  std::string hours =
      std::to_string(static_cast<long long>(std::nearbyint(part[0])));
  std::string minutes = TwoDigits(
      std::to_string(static_cast<long long>(std::nearbyint(part[1]))));
  return hours + ":" + minutes + ":" + FormatNumber(part[2], "#0.000000") +
         "   (" + hours + " hr " + minutes + " min " +
         FormatNumber(part[2], "#0.00") + " sec)";
}

std::string VersionText(const std::string& value) {
  int32_t n = DecimalToInt(value);
  if (value.find("202") != std::string::npos) return "2.2.0.0";
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X", static_cast<uint32_t>(n));
  std::string h = hex;
  // Below 256 the text has no third digit; leading zeros stand in for it.
  if (h.size() < 3) h.insert(0, 3 - h.size(), '0');
  return std::string(1, h[2]) + "." + h[0] + ".0.0";
}

std::string CodeListText(const GpsRow& row, int32_t code,
                         const std::string& listed) {
  for (const CodeText& c : row.codes) {
    if (c.code == code) return c.text;
  }
  return row.other != nullptr ? row.other : listed;
}

// The value text by the row's rule; none when the entry does not fit it.
// Conversion errors pass through.
std::optional<std::string> ApplyGpsRow(const GpsRow& row,
                                       const ReaderState& state,
                                       const IfdEntry& e,
                                       const std::string& listed) {
  auto digits = [&] { return FetchGpsValue(state, e, true); };
  switch (row.rule) {
    case GpsRule::kAsFetched:
      return listed;
    case GpsRule::kVersion:
      return VersionText(digits());
    case GpsRule::kRefLetter:
      return CodeListText(row, RefLetter(digits()), listed);
    case GpsRule::kAltitudeRef:
      return CodeListText(row, AltitudeRefCode(e, digits()), listed);
    case GpsRule::kSingleRational: {
      std::optional<Rational> r = RationalAt(state, e, 0);
      if (!r) return std::nullopt;
      std::string number =
          r->denominator == 0
              ? "0"
              : FormatNumber(static_cast<double>(r->numerator) / r->denominator,
                             row.pattern);
      return number + row.suffix;
    }
    case GpsRule::kDegrees: {
      auto parts = ThreeRationals(state, e);
      if (!parts) return std::nullopt;
      return DegreeForm(Degrees(*parts));
    }
    case GpsRule::kHours: {
      auto parts = ThreeRationals(state, e);
      if (!parts) return std::nullopt;
      return HourForm(*parts);
    }
    case GpsRule::kSatellites: {
      // Digits written as text are listed as they are ("06").
      if (e.type == kTypeAscii && !e.at_offset()) return listed;
      std::string value = digits();
      if (value.size() != 8) return "unknown";
      int32_t k = HexToInt(value);
      return k >= 49 && k <= 57 ? std::to_string(k - 48) : "None detected";
    }
    case GpsRule::kStatus: {
      std::string value = digits();
      value.erase(std::remove(value.begin(), value.end(), '0'), value.end());
      return CodeListText(row, HexToInt(value), listed);
    }
    case GpsRule::kProcessingMethod:
      return digits() == "00535047" ? "GPS" : listed;
  }
  return listed;
}

// Metres in hundredths, rounded once with an exact half away from zero.
int64_t Centimetres(const Rational& r) {
  if (r.denominator == 0) return 0;
  int64_t numerator = int64_t{r.numerator} * 100;
  int64_t denominator = r.denominator;
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  int64_t whole = numerator / denominator;
  int64_t rest = numerator % denominator;
  if (2 * (rest < 0 ? -rest : rest) >= denominator) {
    whole += numerator < 0 ? -1 : 1;
  }
  return whole;
}

// A reference's sign: the value's own sign is kept, never doubled.
int64_t WithSign(bool negative, int64_t value) {
  return negative && value > 0 ? -value : value;
}

// "2009:07:14" (some write "2009-07-14"), checked to be a real day.
std::optional<std::array<int, 3>> StampDate(const std::string& text) {
  if (text.size() < 10) return std::nullopt;
  int part[3] = {0, 0, 0};
  const size_t starts[3] = {0, 5, 8};
  const size_t widths[3] = {4, 2, 2};
  for (size_t i = 0; i < 3; ++i) {
    for (size_t k = 0; k < widths[i]; ++k) {
      char c = text[starts[i] + k];
      if (c < '0' || c > '9') return std::nullopt;
      part[i] = part[i] * 10 + (c - '0');
    }
  }
  if ((text[4] != ':' && text[4] != '-') || text[7] != text[4]) {
    return std::nullopt;
  }
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  if (part[0] < 1 || part[1] < 1 || part[1] > 12 || part[2] < 1 ||
      part[2] > kDays[part[1] - 1]) {
    return std::nullopt;
  }
  bool leap = (part[0] % 4 == 0 && part[0] % 100 != 0) || part[0] % 400 == 0;
  if (part[1] == 2 && part[2] == 29 && !leap) return std::nullopt;
  return std::array<int, 3>{part[0], part[1], part[2]};
}

// Hours, minutes and seconds, each a rational of its own; the seconds may
// have a fraction, which is dropped.
std::optional<std::array<int, 3>> StampTime(
    const std::array<Rational, 3>& parts) {
  static constexpr int64_t kLimits[] = {24, 60, 60};
  std::array<int, 3> whole{};
  for (size_t i = 0; i < 3; ++i) {
    const Rational& r = parts[i];
    if (r.denominator <= 0 || r.numerator < 0) return std::nullopt;
    // Hours and minutes must be whole numbers.
    if (i < 2 && r.numerator % r.denominator != 0) return std::nullopt;
    int64_t value = int64_t{r.numerator} / r.denominator;
    if (value >= kLimits[i]) return std::nullopt;
    whole[i] = static_cast<int>(value);
  }
  return whole;
}

void UpdateGpsUtc(const PositionSigns& signs, PhotoPosition& position) {
  position.gps_utc.reset();
  if (!signs.gps_date || !signs.gps_time) return;
  position.gps_utc = UtcSeconds(
      {(*signs.gps_date)[0], (*signs.gps_date)[1], (*signs.gps_date)[2],
       (*signs.gps_time)[0], (*signs.gps_time)[1], (*signs.gps_time)[2]});
}

}  // namespace

void ApplyGpsStampToPosition(const ReaderState& state, const IfdEntry& e,
                             PositionSigns& signs, PhotoPosition& position) {
  if (e.tag == kDateStampTag) {
    signs.gps_date.reset();
    if (e.type == kTypeAscii) {
      signs.gps_date = StampDate(std::string(UpToNul(ValueBytes(state, e))));
    }
  } else if (e.tag == kTimeStampTag) {
    signs.gps_time.reset();
    if (e.type == kTypeRational) {
      if (auto parts = ThreeRationals(state, e)) {
        signs.gps_time = StampTime(*parts);
      }
    }
  } else {
    return;
  }
  UpdateGpsUtc(signs, position);
}

std::string TwoDigits(const std::string& text) {
  return text.size() == 1 ? "0" + text : text;
}

DecodedEntry DecodeGpsTag(const ReaderState& state, const IfdEntry& e) {
  std::string listed = FetchGpsValue(state, e, false);
  if (e.tag >= std::size(kGpsRows)) return {"", std::move(listed)};
  const GpsRow& row = kGpsRows[e.tag];
  std::optional<std::string> text;
  try {
    text = ApplyGpsRow(row, state, e, listed);
  } catch (const ConversionError&) {
    // A value of a form the rule was not written for: listed as fetched.
  }
  return {std::string(row.caption) + ":", text ? std::move(*text) : listed};
}

void ApplyGpsToPosition(const ReaderState& state, const IfdEntry& e,
                        PositionSigns& signs, PhotoPosition& position) {
  switch (e.tag) {
    case kLatitudeRefTag:
      signs.latitude_negative = ReferenceCode(state, e) == 'S';
      break;
    case kLongitudeRefTag:
      signs.longitude_negative = ReferenceCode(state, e) == 'W';
      break;
    case kAltitudeRefTag:
      signs.altitude_negative = ReferenceCode(state, e) == 1;
      break;
    case kLatitudeTag:
    case kLongitudeTag: {
      // Only three real rationals give a coordinate: a value cut short or
      // outside the Exif data gives none.
      auto parts = ThreeRationals(state, e);
      if (!parts) break;
      std::optional<DmsSum> sum = Degrees(*parts);
      if (!sum) break;
      if (e.tag == kLatitudeTag) {
        position.latitude_microdegrees =
            WithSign(signs.latitude_negative, sum->SignedMicro());
      } else {
        position.longitude_microdegrees =
            WithSign(signs.longitude_negative, sum->SignedMicro());
      }
      break;
    }
    case kAltitudeTag:
      if (std::optional<Rational> r = RationalAt(state, e, 0)) {
        position.altitude_centimetres =
            WithSign(signs.altitude_negative, Centimetres(*r));
      }
      break;
    case kTimeStampTag:
    case kDateStampTag:
      ApplyGpsStampToPosition(state, e, signs, position);
      break;
    default:
      break;
  }
}

}  // namespace rideridu
