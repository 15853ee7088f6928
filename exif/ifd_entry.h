// A directory entry read once into numbers: tag, type, count, byte order and
// where its value bytes lie, checked against the Exif data.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "exif/reader_state.h"

namespace rideridu {

// TIFF field types.
enum FieldType : uint16_t {
  kTypeByte = 1,
  kTypeAscii = 2,
  kTypeShort = 3,
  kTypeLong = 4,
  kTypeRational = 5,
  kTypeSByte = 6,
  kTypeUndefined = 7,
  kTypeSShort = 8,
  kTypeSLong = 9,
  kTypeSRational = 10,
  kTypeFloat = 11,
  kTypeDouble = 12,
};

// A rational as stored: for RATIONAL both halves are unsigned 32-bit numbers,
// for SRATIONAL signed ones; 64 bits hold either without a sign flip (a GPS
// second of 2564660003/100000000 stays 25.6466).
struct Rational {
  int64_t numerator = 0;
  int64_t denominator = 0;
};

// The four bytes of a RATIONAL (unsigned) or SRATIONAL (signed) half, as
// `OrderedNumber` reads them, taken as the type says.
int64_t RationalHalf(uint32_t bits, uint16_t type);

// 12 bytes: tag (2), type (2), count (4), value or offset (4), each in the
// photograph's byte order.
struct IfdEntry {
  uint16_t tag = 0;
  uint16_t type = 0;
  uint32_t count = 0;
  bool intel = false;
  std::array<uint8_t, 4> field{};  // the value field's bytes in file order

  // Type size times the count read as signed and capped at 255; 0 or less for
  // a type without a size or a negative count. Up to 4 bytes stand in `field`.
  int64_t length = 0;
  // For a value longer than 4 bytes: where it stands, and whether all of it
  // lies inside the Exif data (a value outside it is no value).
  int64_t value_position = 0;
  bool present = true;

  bool at_offset() const { return length > 4; }
  int32_t signed_count() const { return static_cast<int32_t>(count); }
  // The value field read as one 32-bit number in the byte order.
  uint32_t FieldNumber() const;
  bool IsRational() const {
    return type == kTypeRational || type == kTypeSRational;
  }
};

// n bytes (at most 4) in file order read as one number in the byte order.
uint32_t OrderedNumber(const uint8_t* bytes, size_t n, bool intel);

// Reads the entry at file position `position`, which the caller has checked to
// lie inside the data.
IfdEntry ReadEntryAt(const ReaderState& state, int64_t position);

// The value field as the listing's hexadecimal text: eight upper-case digits of
// the field read as one number in the byte order ("0000004E" for "N\0" in an
// Intel-order photograph). Only for the texts defined on those digits.
std::string FieldHexText(const IfdEntry& entry);

// The value's bytes: those of the field for a value held inline (`length` of
// them, at most 4), the stored ones for a value at an offset of at most 255
// bytes. Empty for a value that is not present.
std::string ValueBytes(const ReaderState& state, const IfdEntry& entry);

// The characters of a value held inline, without its trailing NULs ("DJI").
std::string InlineCharacters(const IfdEntry& entry);

// The rational at `index` of a present RATIONAL or SRATIONAL value stored at an
// offset; none for any other entry or an index beyond the count.
std::optional<Rational> RationalAt(const ReaderState& state,
                                   const IfdEntry& entry, int index);

}  // namespace rideridu
