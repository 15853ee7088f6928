// Directory entries read into numbers, and the views of their values.
#include "exif/ifd_entry.h"

#include <algorithm>

#include "exif/value_routines.h"

namespace rideridu {
namespace {

// The longest value the reader fetches; a longer one is not read at all.
constexpr int64_t kValueBufferBytes = 255;

}  // namespace

// Takes the bytes from last to first in Intel order, so the first one ends up least significant:
// 4E 00 with n = 2 gives 0x004E there and 0x4E00 otherwise. More than 4 bytes would shift the
// leading ones out of the 32 bits.
uint32_t OrderedNumber(const uint8_t* bytes, size_t n, bool intel) {
  uint32_t value = 0;
  for (size_t i = 0; i < n; ++i) {
    value = (value << 8) | bytes[intel ? n - 1 - i : i];
  }
  return value;
}

uint32_t IfdEntry::FieldNumber() const {
  return OrderedNumber(field.data(), 4, intel);
}

IfdEntry ReadEntryAt(const ReaderState& state, int64_t position) {
  uint8_t b[12];
  state.source->ReadAt(position, b, sizeof b);
  IfdEntry e;
  e.intel = state.intel_order;
  e.tag = static_cast<uint16_t>(OrderedNumber(b, 2, e.intel));
  e.type = static_cast<uint16_t>(OrderedNumber(b + 2, 2, e.intel));
  e.count = OrderedNumber(b + 4, 4, e.intel);
  std::copy(b + 8, b + 12, e.field.begin());
  // The count is taken as signed before the cap, so 0xFFFFFFFF becomes -1 and yields no positive
  // length. An ASCII count of 1000 becomes 255, and only that many bytes are then fetched.
  int64_t count = std::min<int64_t>(e.signed_count(), kValueBufferBytes);
  e.length = TypeSize(e.type) * count;
  if (e.at_offset()) {
    // Only here does the field hold an offset; a shorter value keeps `present` at its default of
    // true. A RATIONAL count of 100 gives a length of 800, which is over the limit and so not
    // present.
    e.value_position = state.OffsetToPosition(e.FieldNumber());
    e.present = e.length <= kValueBufferBytes &&
                state.Inside(e.value_position, e.length);
  }
  return e;
}

std::string FieldHexText(const IfdEntry& entry) {
  return HexText(entry.field.data(), 4, entry.intel);
}

std::string ValueBytes(const ReaderState& state, const IfdEntry& entry) {
  if (!entry.at_offset()) {
    // The clamp turns a negative length into 0, which would otherwise become a huge size_t.
    size_t n = static_cast<size_t>(std::clamp<int64_t>(entry.length, 0, 4));
    return std::string(reinterpret_cast<const char*>(entry.field.data()), n);
  }
  if (!entry.present) return "";
  // `present` bounds this allocation to 255 bytes and promises that the read stays inside the Exif
  // data.
  std::string bytes(static_cast<size_t>(entry.length), '\0');
  state.source->ReadAt(entry.value_position,
                       reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  return bytes;
}

std::string InlineCharacters(const IfdEntry& entry) {
  size_t n = static_cast<size_t>(std::clamp<int64_t>(entry.length, 0, 4));
  while (n > 0 && entry.field[n - 1] == 0) --n;
  return std::string(reinterpret_cast<const char*>(entry.field.data()), n);
}

// Bits of 0xFFFFFFFF give -1 for SRATIONAL and 4294967295 for any other type.
int64_t RationalHalf(uint32_t bits, uint16_t type) {
  return type == kTypeSRational ? int64_t{static_cast<int32_t>(bits)}
                                : int64_t{bits};
}

std::optional<Rational> RationalAt(const ReaderState& state,
                                   const IfdEntry& entry, int index) {
  // The index is widened before multiplying, so a large one cannot overflow. With a length of 24,
  // index 2 ends exactly at 24 and is read, while index 3 would need 32 and is refused.
  if (!entry.IsRational() || !entry.at_offset() || !entry.present ||
      index < 0 || int64_t{index} * 8 + 8 > entry.length) {
    return std::nullopt;
  }
  uint8_t b[8];
  state.source->ReadAt(entry.value_position + 8 * index, b, sizeof b);
  return Rational{RationalHalf(OrderedNumber(b, 4, entry.intel), entry.type),
                  RationalHalf(OrderedNumber(b + 4, 4, entry.intel), entry.type)};
}

}  // namespace rideridu
