// The primary (IFD0) and Exif sub-directory tag decoder: fetches an entry's
// value text by its field type and rewrites it by the tag's row of the table.
#include "exif/tag_decoder.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/file_error.h"
#include "exif/number_format.h"
#include "exif/tag_rules.h"
#include "exif/tag_table.h"
#include "exif/value_routines.h"

namespace rideridu {
namespace {

constexpr uint16_t kCameraModelTag = 0x0110;
constexpr uint16_t kCreationDateTimeTag = 0x9003;
constexpr uint16_t kOffsetTimeOriginalTag = 0x9011;
constexpr uint16_t kSubSecTimeOriginalTag = 0x9291;

// The first rational of a RATIONAL or SRATIONAL entry. One held inline (a
// count of 0 or below) takes the field's hexadecimal digits as its bytes.
Rational FirstRational(const ReaderState& state, const IfdEntry& e) {
  if (std::optional<Rational> r = RationalAt(state, e, 0)) return *r;
  std::string bytes = OrderRational(FieldHexText(e), e.intel);
  auto half = [&](size_t at) {
    return RationalHalf(static_cast<uint32_t>(BytesToIntAt(bytes, at)), e.type);
  };
  return {half(0), half(4)};
}

std::string RationalText(const ReaderState& state, const IfdEntry& e) {
  const bool is_signed = e.type == kTypeSRational;
  Rational r = FirstRational(state, e);
  if (r.denominator == 0) return is_signed ? "Not specified" : "0";
  if (r.denominator == 1) return std::to_string(r.numerator);
  // SRATIONAL halves are signed: -11265/-1000 is 11.265.
  return FormatGeneral(static_cast<double>(r.numerator) / r.denominator,
                       state.decimal_separator);
}

std::string CodeListText(const TagRow& row, const std::string& value,
                         int32_t code) {
  for (const auto& entry : row.codes) {
    if (entry.code == code) return entry.text;
  }
  return row.other != nullptr ? row.other : value;
}

std::string AsciiUpperCase(std::string text) {
  // Only ASCII letters: the identifier is hexadecimal digits, and leaving the
  // other bytes alone keeps a UTF-8 text whole.
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// "2009:07:14 16:32:08": a date-time of this shape, whose hour and minute make
// the time text.
bool HasDateTimeShape(std::string_view text) {
  static constexpr std::string_view kShape = "dddd:dd:dd dd:dd";
  if (text.size() < kShape.size()) return false;
  for (size_t i = 0; i < kShape.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return false;
  }
  return true;
}

// The code that the code rules read: a SHORT or LONG held inline gives its
// first value as a number (a LONG its low 16 bits, the part listed); any other
// form is read from its digits, and may not read at all.
int32_t CodeOf(const IfdEntry& e, const std::string& digits) {
  if (!e.at_offset() && e.signed_count() >= 1) {
    if (e.type == kTypeShort) return OrderedNumber(e.field.data(), 2, e.intel);
    if (e.type == kTypeLong)
      return static_cast<int32_t>(e.FieldNumber() & 0xFFFF);
  }
  return HexToInt(digits);
}

// The value text that the tag's row makes of the entry. `fetched` is the value
// as fetched; `digits` the text that the rules defined on the field's
// hexadecimal digits read (for an inline ASCII value the digits, for any
// other the fetched text). Conversion errors pass through.
std::string ApplyRow(const TagRow& row, const ReaderState& state,
                     const IfdEntry& e, const std::string& fetched,
                     const std::string& digits) {
  const char sep = state.decimal_separator;
  switch (row.rule) {
    case TagRule::kAsFetched:
    case TagRule::kCameraModel:
    case TagRule::kCreationDateTime:
      return fetched;
    case TagRule::kDecimal:
      return std::to_string(CodeOf(e, digits));
    case TagRule::kCodes:
      return CodeListText(row, fetched, CodeOf(e, digits));
    case TagRule::kCodesNoneOnError:
      try {
        return CodeListText(row, fetched, CodeOf(e, digits));
      } catch (const ConversionError&) {
        return row.other;
      }
    case TagRule::kPattern:
      return FormatNumber(ParseDecimal(UpToNul(fetched), sep), row.pattern,
                          sep) +
             row.suffix;
    case TagRule::kFixedText:
      return row.other;
    case TagRule::kBitsPerSample:
      return BitsPerSampleText(digits);
    case TagRule::kCameraMake:
      // SONY held inline by a camera that writes it as UNDEFINED.
      return fetched == "594E4F53" ? "SONY" : fetched;
    case TagRule::kExposureTime:
      return ExposureTimeText(fetched, sep);
    case TagRule::kComponentConfiguration:
      return ComponentConfigurationText(digits);
    case TagRule::kFlash:
      return FlashText(CodeOf(e, digits));
    case TagRule::kSubSecond:
      // Digits written as text ("935476") are listed as they are.
      if (e.type == kTypeAscii) return fetched;
      return SubSecondText(digits, e.intel);
    case TagRule::kVersion:
      // "0230" and its NUL, stored at an offset.
      if (e.type == kTypeAscii && e.at_offset()) return fetched.substr(0, 4);
      return VersionText(digits, e.intel);
    case TagRule::kFocalPlaneResolution:
      return FocalPlaneResolutionText(fetched, sep);
    case TagRule::kFileSource:
      return CodeListText(row, fetched, OneByteCode(digits, e.intel, 0));
    case TagRule::kSceneType:
      return CodeListText(row, fetched, OneByteCode(digits, e.intel, 4));
    case TagRule::kColourFilterPattern:
      return ColourFilterPatternText(digits);
    case TagRule::kDigitalZoom:
      return fetched == "1" || fetched == "0" ? "Zoom not used"
                                              : fetched + " \xD7";
    case TagRule::kFocalLength35mm: {
      int32_t code = CodeOf(e, digits);
      return code == 0 ? "n/a" : std::to_string(code) + " mm";
    }
    case TagRule::kUpperCase:
      return AsciiUpperCase(fetched);
    case TagRule::kOffsetSchema:
      return BitText(DecimalToInt(digits));
  }
  return fetched;
}

std::string Hex4(uint16_t tag) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", tag);
  return text;
}

}  // namespace

std::string FetchExifValue(const ReaderState& state, const IfdEntry& e) {
  // A value outside the Exif data, or longer than the value buffer, is none.
  if (e.at_offset() && !e.present) return "";
  const bool fetched = e.at_offset();
  switch (e.type) {
    case kTypeByte:
    case kTypeSByte:
    case kTypeSShort:
    case kTypeSLong:
      // Held inline: the field as one signed number. Stored bytes are listed
      // as they are, never read as hexadecimal digits.
      return fetched ? ValueBytes(state, e)
                     : std::to_string(static_cast<int32_t>(e.FieldNumber()));
    case kTypeAscii: {
      std::string text = fetched ? ValueBytes(state, e) : InlineCharacters(e);
      return text.starts_with("    ") ? "Not specified" : text;
    }
    case kTypeShort:
      // The first value: in Intel order the low half of the field's number.
      return std::string(
          CharsAt(fetched ? ValueBytes(state, e) : FieldHexText(e),
                  e.intel ? 5 : 1, 4));
    case kTypeLong:  // the low 16 bits
      return std::string(
          CharsAt(fetched ? ValueBytes(state, e) : FieldHexText(e), 5, 4));
    case kTypeRational:
    case kTypeSRational:
      return RationalText(state, e);
    case kTypeUndefined:
      return fetched ? ValueBytes(state, e) : FieldHexText(e);
    default:  // none, FLOAT, DOUBLE and unknown types
      return "Not specified";
  }
}

DecodedEntry DecodeTag(const ReaderState& state, const IfdEntry& e) {
  const TagRow* row = FindTagRow(e.tag);
  std::string caption = row != nullptr
                            ? row->caption
                            : "Unallocated TAG ...........  $" + Hex4(e.tag);
  std::string fetched = FetchExifValue(state, e);
  std::string text = fetched;
  // An entry of type 0 has no value for a rule to read.
  if (row != nullptr && e.type != 0) {
    const bool inline_ascii = e.type == kTypeAscii && !e.at_offset();
    try {
      text = ApplyRow(*row, state, e, fetched,
                      inline_ascii ? FieldHexText(e) : fetched);
    } catch (const ConversionError&) {
      // A value of a form the rule was not written for: listed as fetched.
      text = fetched;
    }
  }
  return {caption.empty() ? "" : caption + ":", std::move(text)};
}

void ApplyTagToPosition(const ReaderState& state, const IfdEntry& e,
                        PhotoPosition& position) {
  if (e.type == 0) return;
  switch (e.tag) {
    case kCameraModelTag:
      // Up to the terminating NUL: a model that fills its count without one
      // (as some cameras write it) keeps its last letter.
      position.camera = std::string(UpToNul(FetchExifValue(state, e)));
      break;
    case kCreationDateTimeTag: {
      position.datetime = std::string(UpToNul(FetchExifValue(state, e)));
      position.time = HasDateTimeShape(position.datetime)
                          ? position.datetime.substr(11, 5)
                          : std::string();
      break;
    }
    case kOffsetTimeOriginalTag:
      // Kept for the GPX time ("+02:00").
      position.offset = std::string(UpToNul(FetchExifValue(state, e)));
      break;
    case kSubSecTimeOriginalTag:
      // Kept for geotagging, which matches photographs to the second's part.
      position.subsec = std::string(UpToNul(FetchExifValue(state, e)));
      break;
    default:
      break;
  }
}

}  // namespace rideridu
