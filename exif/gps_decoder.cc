// GPS directory entries: captions, value texts, and the position texts.
#include "exif/gps_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "exif/dms.h"
#include "exif/number_format.h"
#include "exif/value_routines.h"

namespace rideridu {
namespace {

struct Code {
  int32_t code;
  const char* text;
};

// The reference letter of a value text: the hex number of characters 1 and 2,
// or of 7 and 8 when that is 0, so a two-byte ASCII letter reads in either
// order.
int32_t RefLetter(const std::string& value) {
  int32_t letter = HexToInt(value.substr(0, 2));
  if (letter == 0)
    letter = HexToInt(value.size() > 6 ? value.substr(6, 2) : "");
  return letter;
}

// The text for `code`, or `other` when the list lacks it (nullptr: unchanged).
std::string CodeText(int32_t code, std::initializer_list<Code> codes,
                     const char* other, const std::string& unchanged) {
  for (const Code& c : codes) {
    if (c.code == code) return c.text;
  }
  return other != nullptr ? other : unchanged;
}

bool IsRationalType(const std::string& type_hex) {
  int32_t type = HexToInt(type_hex);
  return type == 5 || type == 10;
}

// A position text carries one sign at most: the reference's minus is not put
// before a number that is negative already.
std::string Signed(bool negative, const std::string& number) {
  return negative && number.front() != '-' ? "-" + number : number;
}

std::string SingleRational(const ReaderState& state, const std::string& value,
                           const char* pattern) {
  std::string bytes = OrderRational(value, state.intel_order);
  int32_t numerator = BytesToIntAt(bytes, 0);
  int32_t denominator = BytesToIntAt(bytes, 4);
  if (denominator == 0) return "0";
  return FormatNumber(static_cast<double>(numerator) / denominator, pattern);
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

std::string SatellitesText(const std::string& value) {
  if (value.size() != 8) return "unknown";
  int32_t k = HexToInt(value);
  return k >= 49 && k <= 57 ? std::to_string(k - 48) : "None detected";
}

std::string StatusText(const std::string& value) {
  std::string digits = value;
  digits.erase(std::remove(digits.begin(), digits.end(), '0'), digits.end());
  return CodeText(
      HexToInt(digits),
      {{65, "Measurement in Progress"}, {86, "Measurement Interoperatability"}},
      nullptr, value);
}

// The altitude reference is one byte; its code is that byte, in either byte
// order.
int32_t AltitudeRefCode(const ReaderState& state, const std::string& type_hex,
                        const std::string& count_hex,
                        const std::string& value_hex,
                        const std::string& value) {
  int32_t count = HexToInt(count_hex);
  if (HexToInt(type_hex) == 1 && count >= 1 && count <= 4) {
    return HexToInt(state.intel_order ? value_hex.substr(6, 2)
                                      : value_hex.substr(0, 2));
  }
  return HexToInt(value);
}

// "33.856783°   (33°51'24.42")"; no component at all shows as zero.
std::string DegreeForm(const std::optional<DmsDegrees>& degrees) {
  static const DmsDegrees kZero{"0.000000",
                                "0\xB0"
                                "00'0.00\""};
  const DmsDegrees& d = degrees ? *degrees : kZero;
  return d.decimal + "\xB0   (" + d.bracket + ")";
}

// Latitude and longitude: the listing shows the degree form; the position text
// is set only from real rationals that give a coordinate.
void DecodeCoordinate(ReaderState& state, const std::string& type_hex,
                      bool negative, std::string* position_text) {
  std::string& value = state.tag_value_text;
  std::optional<DmsDegrees> degrees = DmsToDegrees(value);
  if (position_text != nullptr && degrees && IsRationalType(type_hex) &&
      value.size() == 24) {
    *position_text = Signed(negative, degrees->decimal);
  }
  value = DegreeForm(degrees);
}

}  // namespace

std::string TwoDigits(const std::string& text) {
  return text.size() == 1 ? "0" + text : text;
}

std::string FormatDms(std::string_view text, int mode) {
  if (mode == 0) return DegreeForm(DmsToDegrees(text));
  double part[3];
  for (int i = 0; i < 3; ++i) {
    int32_t numerator = BytesToIntAt(text, 8 * i);
    int32_t denominator = BytesToIntAt(text, 8 * i + 4);
    part[i] =
        denominator > 0 ? static_cast<double>(numerator) / denominator : 0;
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

std::string FetchGpsValue(ReaderState& state, const std::string& type_hex,
                          const std::string& count_hex,
                          const std::string& value_hex) {
  int32_t count = HexToInt(count_hex);
  int32_t type = HexToInt(type_hex);
  if (type < 1 || type > 12) return "Not specified";
  std::string value = value_hex;
  int64_t size = int64_t{TypeSize(type)} * count;
  if (size > 4) {
    // The value buffer holds 255 bytes; the walk admits no more than 56.
    value = state.source->ReadFilled(
        state.OffsetToPosition(HexToInt(value_hex)),
        static_cast<size_t>(std::min<int64_t>(size, 255)));
  }
  switch (type) {
    case 1:
      return std::to_string(HexToInt(value));
    case 2:
      return value.compare(0, 4, "    ") == 0 ? "Not specified" : value;
    case 5:
    case 10:  // some devices write signed rationals; both halves read as signed
              // anyway
      if (value.size() == 24) {
        return OrderRational(value.substr(0, 8), state.intel_order) +
               OrderRational(value.substr(8, 8), state.intel_order) +
               OrderRational(value.substr(16, 8), state.intel_order);
      }
      return value;
    case 7:
      return value;
    default:
      return "Not specified";
  }
}

std::string DecodeGpsTag(ReaderState& state, const std::string& tag_hex,
                         const std::string& type_hex,
                         const std::string& count_hex,
                         const std::string& value_hex) {
  state.tag_value_text = FetchGpsValue(state, type_hex, count_hex, value_hex);
  std::string& value = state.tag_value_text;
  PositionSigns& signs = state.signs;
  PhotoPosition* position = state.position;
  std::string caption;
  auto single = [&](const char* name, const char* pattern, const char* suffix) {
    caption = name;
    value = SingleRational(state, value, pattern) + suffix;
  };

  switch (HexToInt(tag_hex)) {
    case 0x00:
      caption = "GPS Version ID";
      value = VersionText(value);
      break;
    case 0x01:
      caption = "GPS Latitude ref";
      value = CodeText(RefLetter(value), {{78, "North"}, {83, "South"}},
                       "Unassigned", value);
      signs.latitude_negative = value == "South";
      break;
    case 0x02:
      caption = "GPS Latitude";
      DecodeCoordinate(state, type_hex, signs.latitude_negative,
                       position ? &position->latitude : nullptr);
      break;
    case 0x03:
      caption = "GPS Longitude ref";
      value = CodeText(RefLetter(value), {{69, "East"}, {87, "West"}},
                       "Unassigned", value);
      signs.longitude_negative = value == "West";
      break;
    case 0x04:
      caption = "GPS Longitude";
      DecodeCoordinate(state, type_hex, signs.longitude_negative,
                       position ? &position->longitude : nullptr);
      break;
    case 0x05: {
      caption = "GPS Altitude ref";
      int32_t code =
          AltitudeRefCode(state, type_hex, count_hex, value_hex, value);
      value = CodeText(code, {{0, "Above Sea-Level"}, {1, "Below Sea-Level"}},
                       "Not Specified", value);
      signs.altitude_negative = code == 1;
      break;
    }
    case 0x06: {
      caption = "GPS Altitude";
      std::string number = SingleRational(state, value, "###0.##");
      if (position != nullptr && IsRationalType(type_hex)) {
        position->altitude = Signed(signs.altitude_negative, number);
      }
      value = number + " metres";
      break;
    }
    case 0x07:
      caption = "GPS Timestamp";
      value = FormatDms(value, 1);
      break;
    case 0x08:
      caption = "GPS Satellites";
      value = SatellitesText(value);
      break;
    case 0x09:
      caption = "GPS Status";
      value = StatusText(value);
      break;
    case 0x0A:
      caption = "GPS Measure Mode";
      value = CodeText(RefLetter(value),
                       {{50, "2D Measurement"}, {51, "3D Measurement"}},
                       nullptr, value);
      break;
    case 0x0B:
      single("GPS Degree of Precision", "###0.####", " metres");
      break;
    case 0x0C:
      caption = "GPS Speed Ref";
      value =
          CodeText(HexToInt(value), {{75, "kph"}, {77, "mph"}, {78, "knot"}},
                   "Not Defined", value);
      break;
    case 0x0D:
      single("GPS Receiver Speed", "###0.####", " metres/second");
      break;
    case 0x0E:
      caption = "GPS Tracker Ref";
      value = CodeText(RefLetter(value),
                       {{77, "Magnetic Direction"}, {84, "True Direction"}},
                       "Not Defined", value);
      break;
    case 0x0F:
      single("GPS Track", "##0.00", "\xB0");
      break;
    case 0x10:
      caption = "GPS Image Direction Ref";
      value = CodeText(RefLetter(value),
                       {{77, "Magnetic North"}, {84, "True North"}},
                       "Not Defined", value);
      break;
    case 0x11:
      single("GPS Image Direction", "###0.##", " degrees");
      break;
    case 0x12:
      caption = "GPS Geodetic Data";
      break;
    case 0x13:
      caption = "GPS Dest Latitude Ref";
      value = CodeText(RefLetter(value), {{78, "North"}, {83, "South"}},
                       "Unassigned", value);
      break;
    case 0x14:
      caption = "GPS Dest Latitude";
      DecodeCoordinate(state, type_hex, false, nullptr);
      break;
    case 0x15:
      caption = "GPS Dest Longitude Ref";
      value = CodeText(RefLetter(value), {{69, "East"}, {87, "West"}},
                       "Unassigned", value);
      break;
    case 0x16:
      caption = "GPS Dest Longitude";
      DecodeCoordinate(state, type_hex, false, nullptr);
      break;
    case 0x17:
      caption = "GPS Dest Bearing Ref";
      value = CodeText(RefLetter(value), {{77, "Magnetic"}, {84, "True"}},
                       "Unassigned", value);
      break;
    case 0x18:
      single("GPS Dest Bearing", "###0.##", " degrees");
      break;
    case 0x19:
      caption = "GPS Dest Distance Ref";
      value =
          CodeText(HexToInt(value), {{75, "kph"}, {77, "mph"}, {78, "knot"}},
                   "Not Defined", value);
      break;
    case 0x1A:
      single("GPS Dest Distance", "###0.##", "");
      break;
    case 0x1B:
      caption = "GPS Processing Method";
      if (value == "00535047") value = "GPS";
      break;
    case 0x1C:
      caption = "GPS Area";
      break;
    case 0x1D:
      caption = "GPS Date Stamp";
      break;
    case 0x1E:
      caption = "GPS Differential Correction";
      break;
    case 0x1F:
      caption = "GPS Horizontal Positioning Error";
      break;
    default:
      break;
  }
  return caption.empty() ? "" : caption + ":";
}

}  // namespace rideridu
