// Garmin FIT activity files: the record messages (global number 20) with
// timestamp, position in semicircles and altitude. Definition messages say
// how each local message is laid out, so fields this reader does not use are
// stepped over by their sizes.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "geotag/track_formats.h"

namespace rideridu {
namespace {

// Decodes a FIT stream in one forward pass and hands each timed position to the sink. File checks
// a header and loops Message until the declared data size is used up, and Message sends each
// header byte on to Definition or Data. Definition fills one of 16 layout slots, which Data needs
// before it can step through a message. last_timestamp_ links messages too, since a compressed
// header holds only the low bits of a time. Points are handed on as they are read, so those before
// a cut have already reached the sink.
constexpr size_t kBlockSize = 1 << 20;
constexpr uint16_t kRecordMessage = 20;
constexpr uint8_t kTimestampField = 253;
constexpr uint8_t kLatitudeField = 0;
constexpr uint8_t kLongitudeField = 1;
constexpr uint8_t kAltitudeField = 2;
constexpr uint8_t kEnhancedAltitudeField = 78;
// FIT counts seconds from 1989-12-31 00:00 UTC.
constexpr int64_t kFitEpochSeconds = 631'065'600;

struct FieldLayout {
  uint8_t number = 0;
  uint8_t size = 0;
};

struct MessageLayout {
  bool defined = false;
  bool big_endian = false;
  uint16_t global = 0;
  std::vector<FieldLayout> fields;
  uint32_t developer_bytes = 0;
};

// Thrown by Byte when the input runs out, however deep in a message, and caught in Read, which
// reports the offset reached.
struct CutShort {};
// A message whose size cannot be known: nothing after it can be read.
struct Unreadable {};

// A buffered view of the input that counts the bytes taken.
class Bytes {
 public:
  explicit Bytes(TrackInput& input) : input_(input), block_(kBlockSize, '\0') {}

  // Refills the block once it is used up, so asking for the end may read input. Both positions
  // start at 0, which makes the first call load the first block; a read of 0 bytes means the end.
  bool AtEnd() {
    return at_ == size_ && (size_ = input_.Read(block_.data(), block_.size()),
                            at_ = 0, size_ == 0);
  }
  uint8_t Byte() {
    if (AtEnd()) throw CutShort{};
    ++offset_;
    return static_cast<uint8_t>(block_[at_++]);
  }
  void Take(uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = Byte();
  }
  void Skip(uint64_t n) {
    for (uint64_t i = 0; i < n; ++i) Byte();
  }
  uint64_t offset() const { return offset_; }

 private:
  TrackInput& input_;
  std::string block_;
  size_t at_ = 0;
  size_t size_ = 0;
  uint64_t offset_ = 0;
};

// The bytes 01 02 give 258 big-endian and 513 little-endian. More than 8 bytes would shift the
// leading ones out, so Data passes at most 8.
uint64_t Number(const uint8_t* bytes, size_t size, bool big_endian) {
  uint64_t value = 0;
  for (size_t i = 0; i < size; ++i) {
    const size_t at = big_endian ? i : size - 1 - i;
    value = (value << 8) | bytes[at];
  }
  return value;
}

class FitReader {
 public:
  FitReader(TrackInput& input, TrackSink& sink) : bytes_(input), sink_(sink) {}

  void Read() {
    try {
      bool first = true;
      while (first || !bytes_.AtEnd()) {
        if (!File(first)) return;
        first = false;
      }
    } catch (const CutShort&) {
      sink_.Problem("byte", bytes_.offset(), "file ends inside a message");
    } catch (const Unreadable&) {
    }
  }

 private:
  // One FIT file (several may follow each other); false when it is none.
  bool File(bool first) {
    const uint64_t start = bytes_.offset();
    std::array<uint8_t, 14> header{};
    header[0] = bytes_.Byte();
    if (header[0] != 12 && header[0] != 14) {
      if (first) {
        sink_.FileProblem("not a FIT file");
      } else {
        sink_.Problem("byte", start, "data after the FIT file left out");
      }
      return false;
    }
    bytes_.Take(header.data() + 1, header[0] - 1);
    if (std::memcmp(header.data() + 8, ".FIT", 4) != 0) {
      sink_.Problem("byte", start, "FIT header without \".FIT\"");
      return false;
    }
    // The size is little-endian and counts neither the header nor the CRC: with a 14-byte header
    // at 0 and a size of 1000, messages end at 1014 and the next file starts at 1016.
    const uint64_t data_size = Number(header.data() + 4, 4, false);
    const uint64_t end = bytes_.offset() + data_size;
    // Local message numbers hold within one file, so definitions of the file before must not
    // describe this one's data.
    layouts_ = {};
    while (bytes_.offset() < end) Message();
    bytes_.Skip(2);  // the file's CRC
    return true;
  }

  void Message() {
    const uint64_t at = bytes_.offset();
    const uint8_t header = bytes_.Byte();
    if (header & 0x80) {
      // A compressed timestamp: the low five bits of the seconds.
      const uint8_t local = (header >> 5) & 0x03;
      const uint32_t low = header & 0x1F;
      // With a last time of 1000 (low bits 8), low bits of 10 give 1002; low bits of 5 are below
      // 8, so they have wrapped and 997 becomes 1029.
      uint32_t time = (last_timestamp_ & ~0x1Fu) | low;
      if (low < (last_timestamp_ & 0x1Fu)) time += 0x20;
      last_timestamp_ = time;
      Data(local, at, true);
    } else if (header & 0x40) {
      Definition(header & 0x0F, (header & 0x20) != 0);
    } else {
      Data(header & 0x0F, at, false);
    }
  }

  void Definition(uint8_t local, bool developer) {
    MessageLayout layout;
    layout.defined = true;
    bytes_.Byte();  // reserved
    layout.big_endian = bytes_.Byte() == 1;
    uint8_t global[2];
    bytes_.Take(global, 2);
    layout.global = static_cast<uint16_t>(Number(global, 2, layout.big_endian));
    const uint8_t count = bytes_.Byte();
    for (uint8_t i = 0; i < count; ++i) {
      uint8_t field[3];
      bytes_.Take(field, 3);
      layout.fields.push_back({field[0], field[1]});
    }
    if (developer) {
      const uint8_t developer_count = bytes_.Byte();
      for (uint8_t i = 0; i < developer_count; ++i) {
        uint8_t field[3];
        bytes_.Take(field, 3);
        layout.developer_bytes += field[1];
      }
    }
    layouts_[local] = std::move(layout);
  }

  void Data(uint8_t local, uint64_t at, bool compressed_time) {
    const MessageLayout& layout = layouts_[local];
    if (!layout.defined) {
      sink_.Problem("byte", at,
                    "message of an undefined type; the rest is left out");
      throw Unreadable{};
    }
    std::optional<uint32_t> timestamp;
    if (compressed_time) timestamp = last_timestamp_;
    std::optional<int32_t> latitude, longitude;
    std::optional<uint32_t> altitude, enhanced_altitude;
    uint8_t value[256];
    for (const FieldLayout& field : layout.fields) {
      // The bytes are taken whether or not the field is used, or the next field would start at the
      // wrong place. A size is one byte, at most 255, so it fits the buffer.
      bytes_.Take(value, field.size);
      const uint64_t n =
          field.size <= 8 ? Number(value, field.size, layout.big_endian) : 0;
      // Tested before the message kind, because times in other messages also move the base that
      // compressed headers count from. All bits set marks a missing time.
      if (field.number == kTimestampField && field.size == 4) {
        if (n != 0xFFFFFFFF) {
          timestamp = static_cast<uint32_t>(n);
          last_timestamp_ = static_cast<uint32_t>(n);
        }
      } else if (layout.global != kRecordMessage) {
        continue;
      } else if (field.number == kLatitudeField && field.size == 4) {
        // The cast brings back the sign: 0xC0000000 becomes -1073741824, which is 90 degrees
        // south. 0x7FFFFFFF stands for no value.
        if (n != 0x7FFFFFFF) latitude = static_cast<int32_t>(n);
      } else if (field.number == kLongitudeField && field.size == 4) {
        if (n != 0x7FFFFFFF) longitude = static_cast<int32_t>(n);
      } else if (field.number == kAltitudeField && field.size == 2) {
        if (n != 0xFFFF) altitude = static_cast<uint32_t>(n);
      } else if (field.number == kEnhancedAltitudeField && field.size == 4) {
        if (n != 0xFFFFFFFF) enhanced_altitude = static_cast<uint32_t>(n);
      }
    }
    // Has to come before the returns below, so that the next message header is read from the right
    // byte.
    bytes_.Skip(layout.developer_bytes);
    if (layout.global != kRecordMessage || (!latitude && !longitude)) return;
    if (!latitude || !longitude) {
      sink_.Problem("byte", at, "record with half a position");
      return;
    }
    if (!timestamp) {
      sink_.Problem("byte", at, "record without a time");
      return;
    }
    TrackPoint point;
    point.time_ms = (kFitEpochSeconds + *timestamp) * 1000LL;
    DegreesToE7(*latitude * (180.0 / 2147483648.0), point.latitude_e7);
    DegreesToE7(*longitude * (180.0 / 2147483648.0), point.longitude_e7);
    // Altitude is stored as (metres + 500) * 5.
    const std::optional<uint32_t> raw =
        enhanced_altitude ? enhanced_altitude : altitude;
    // The enhanced field wins when both are there; they share one scale, so 2750 is 550 - 500 = 50
    // metres.
    if (raw) MetresToCm(*raw / 5.0 - 500.0, point.altitude_cm);
    sink_.Add(point, "byte", at);
  }

  Bytes bytes_;
  TrackSink& sink_;
  std::array<MessageLayout, 16> layouts_;
  uint32_t last_timestamp_ = 0;
};

}  // namespace

void ReadFitTrack(TrackInput& input, TrackSink& sink) {
  FitReader(input, sink).Read();
}

}  // namespace rideridu
