// The primary (IFD0) and Exif sub-directory tag decoder: fetches an entry's
// value text by its field type and rewrites it by the tag's row of the table.
#include "exif/tag_decoder.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "exif/errors.h"
#include "exif/number_format.h"
#include "exif/tag_rules.h"
#include "exif/tag_table.h"
#include "exif/value_routines.h"

namespace rideridu {
namespace {

// A fetched value never exceeds this; a longer one is not read at all.
constexpr int64_t kValueBufferBytes = 255;
constexpr int32_t kOffsetTimeOriginalTag = 0x9011;

std::string RationalText(const ReaderState& state, std::string_view raw,
                         bool is_signed) {
  std::string bytes = OrderRational(raw, state.intel_order);
  int32_t numerator = BytesToIntAt(bytes, 0);
  int32_t denominator = BytesToIntAt(bytes, 4);
  if (denominator == 0) return "0";
  if (is_signed && denominator < 0) return "Not specified";
  if (denominator == 1) return std::to_string(numerator);
  return FormatGeneral(static_cast<double>(numerator) / denominator,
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

// The value text that the tag's row makes of the fetched one; may set fields
// of the position. Conversion errors pass through, leaving the fetched text.
std::string ApplyRow(const TagRow& row, ReaderState& state,
                     const std::string& value) {
  const char sep = state.decimal_separator;
  switch (row.rule) {
    case TagRule::kAsFetched:
      return value;
    case TagRule::kDecimal:
      return std::to_string(HexToInt(value));
    case TagRule::kCodes:
      return CodeListText(row, value, HexToInt(value));
    case TagRule::kCodesNoneOnError:
      try {
        return CodeListText(row, value, HexToInt(value));
      } catch (const ConversionError&) {
        return row.other;
      }
    case TagRule::kPattern:
      return FormatNumber(ParseDecimal(UpToNul(value), sep), row.pattern, sep) +
             row.suffix;
    case TagRule::kFixedText:
      return row.other;
    case TagRule::kBitsPerSample:
      return BitsPerSampleText(value);
    case TagRule::kCameraMake:
      return value == "594E4F53" ? "SONY" : value;
    case TagRule::kCameraModel:
      if (state.position != nullptr) {
        // Up to the terminating NUL. Padding NULs never reach a page or a
        // file, and a model that fills its count without a NUL (as some
        // cameras write it) keeps its last letter.
        state.position->camera = std::string(UpToNul(value));
      }
      return value;
    case TagRule::kCreationDateTime:
      if (state.position != nullptr) {
        // "2009:07:14 16:32:08": hour and minute.
        state.position->time = std::string(CharsAt(value, 12, 2)) + ":" +
                               std::string(CharsAt(value, 15, 2));
        state.position->datetime = std::string(UpToNul(value));
      }
      return value;
    case TagRule::kExposureTime:
      return ExposureTimeText(value, sep);
    case TagRule::kComponentConfiguration:
      return ComponentConfigurationText(value);
    case TagRule::kFlash:
      return FlashText(value);
    case TagRule::kSubSecond:
      return SubSecondText(value, state.intel_order);
    case TagRule::kVersion:
      return VersionText(value, state.intel_order);
    case TagRule::kFocalPlaneResolution:
      return FocalPlaneResolutionText(value, sep);
    case TagRule::kFileSource: {
      int32_t code = OneByteCode(value, state.intel_order, 0);
      return CodeListText(row, value, code);
    }
    case TagRule::kSceneType: {
      int32_t code = OneByteCode(value, state.intel_order, 4);
      return CodeListText(row, value, code);
    }
    case TagRule::kColourFilterPattern:
      return ColourFilterPatternText(value);
    case TagRule::kDigitalZoom:
      return value == "1" || value == "0" ? "Zoom not used" : value + " \xD7";
    case TagRule::kFocalLength35mm: {
      int32_t code = HexToInt(value);
      return code == 0 ? "n/a" : std::to_string(code) + " mm";
    }
    case TagRule::kUpperCase:
      return AsciiUpperCase(value);
    case TagRule::kOffsetSchema:
      return BitText(DecimalToInt(value));
  }
  return value;
}

}  // namespace

std::string FetchExifValue(ReaderState& state, const std::string& type_hex,
                           const std::string& count_hex,
                           const std::string& value_hex) {
  // A count reads as a signed number, so FFFFFFFF is -1 and the value counts
  // as held inline.
  int64_t count = HexToInt(count_hex);
  if (count > kValueBufferBytes) count = kValueBufferBytes;
  int32_t type = HexToInt(type_hex);
  int64_t length = TypeSize(type) * count;

  std::string working = value_hex;
  const bool fetched = length > 4;
  if (fetched) {
    if (length > kValueBufferBytes) return "";
    // Bytes past the end of the file read as NUL; a position before its start
    // throws FileError. The reader's position is never moved.
    working =
        state.source->ReadFilled(state.OffsetToPosition(HexToInt(value_hex)),
                                 static_cast<size_t>(length));
  }

  switch (type) {
    case 1:  // BYTE
    case 6:  // SBYTE
    case 8:  // SSHORT
    case 9:  // SLONG
      return std::to_string(HexToInt(working));
    case 2:  // ASCII
      return working.starts_with("    ") ? "Not specified" : working;
    case 3:  // SHORT: the first value of the field, in Intel order the low half
      return std::string(CharsAt(working, state.intel_order ? 5 : 1, 4));
    case 4:  // LONG: the low 16 bits
      return std::string(CharsAt(working, 5, 4));
    case 5:  // RATIONAL
      return RationalText(state, working, false);
    case 7:  // UNDEFINED
      return working;
    case 10:  // SRATIONAL
      return RationalText(state, working, true);
    default:  // none, FLOAT, DOUBLE and unknown types
      return "Not specified";
  }
}

std::string DecodeTag(ReaderState& state, const std::string& tag_hex,
                      const std::string& type_hex, const std::string& count_hex,
                      const std::string& value_hex) {
  if (HexToInt(type_hex) == 0) return "";
  state.tag_value_text = FetchExifValue(state, type_hex, count_hex, value_hex);

  int32_t tag = HexToInt(tag_hex);
  std::string caption;
  if (const TagRow* row = FindTagRow(tag)) {
    caption = row->caption;
    state.tag_value_text = ApplyRow(*row, state, state.tag_value_text);
  } else {
    caption = "Unallocated TAG ...........  $" + tag_hex;
  }
  if (tag == kOffsetTimeOriginalTag && state.position != nullptr) {
    // Kept for the GPX time ("+02:00"); the listing shows the entry as fetched.
    state.position->offset = std::string(UpToNul(state.tag_value_text));
  }
  return caption.empty() ? "" : caption + ":";
}

}  // namespace rideridu
