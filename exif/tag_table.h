// The table of the 91 primary and Exif tags the decoder knows: caption and the
// rule that turns the fetched value text into the shown one.
#pragma once

#include <cstdint>
#include <span>

namespace rideridu {

enum class TagRule {
  kAsFetched,         // the value text stays as fetched
  kDecimal,           // decimal text of the hexadecimal reading
  kCodes,             // code list, `other` for the rest (null: unchanged)
  kCodesNoneOnError,  // the same, and an unreadable code gives `other`
  kPattern,           // decimal number written with `pattern`, then `suffix`
  kFixedText,         // always `other`
  kBitsPerSample,
  kCameraMake,        // "594E4F53" (SONY held inline) becomes "SONY"
  kCameraModel,       // as fetched; sets the camera text
  kCreationDateTime,  // as fetched; sets the time and date-time texts
  kExposureTime,
  kComponentConfiguration,
  kFlash,
  kSubSecond,
  kVersion,
  kFocalPlaneResolution,
  kFileSource,  // one-byte code, code list
  kSceneType,   // one-byte code, code list
  kColourFilterPattern,
  kDigitalZoom,
  kFocalLength35mm,
  kUpperCase,
  kOffsetSchema,  // bits of the decimal reading
};

struct CodeText {
  int32_t code;
  const char* text;
};

struct TagRow {
  uint16_t tag;
  const char* caption;  // without ":"; empty for a tag listed without one
  TagRule rule;
  std::span<const CodeText> codes = {};
  const char* other = nullptr;
  const char* pattern = nullptr;
  const char* suffix = "";
};

// The row of `tag`, or null for a tag the table lacks.
const TagRow* FindTagRow(int32_t tag);

// All rows, by ascending tag.
std::span<const TagRow> TagRows();

}  // namespace rideridu
