// Walking the directories of a TIFF block.
#include "exif/exif_walk.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_error.h"

namespace rideridu {
namespace {

constexpr uint16_t kExifPointerTag = 0x8769;
constexpr uint16_t kGpsPointerTag = 0x8825;
constexpr uint16_t kMakerNoteTag = 0x927C;
constexpr int32_t kLargestGpsCount = 7;
constexpr uint16_t kThumbnailOffsetTag = 0x0201;
constexpr uint16_t kThumbnailLengthTag = 0x0202;
// IFD1 holds a dozen entries; a longer one is not read through.
constexpr uint32_t kLargestIfd1Count = 64;

uint32_t ReadNumber(const ReaderState& state, int64_t position, size_t n) {
  uint8_t b[4];
  state.source->ReadAt(position, b, n);
  return OrderedNumber(b, n, state.intel_order);
}

// A directory: a 2-byte entry count, then 12 bytes per entry.
class Directory {
 public:
  Directory(const ReaderState& state, int64_t position, const char* name)
      : state_(state),
        position_(position),
        name_(name),
        count_(ReadNumber(state, position, 2)) {}

  uint32_t count() const { return count_; }
  bool EntryInside(uint32_t i) const {
    return state_.Inside(EntryPosition(i), 12);
  }
  // Entry i, which must lie inside the Exif data.
  IfdEntry Entry(uint32_t i) const {
    if (!EntryInside(i)) {
      throw StructureError(std::string(name_) +
                           " directory runs past the end of the Exif data");
    }
    return ReadEntryAt(state_, EntryPosition(i));
  }

 private:
  int64_t EntryPosition(uint32_t i) const {
    return position_ + 2 + 12 * int64_t{i};
  }
  const ReaderState& state_;
  int64_t position_;
  const char* name_;
  uint32_t count_;
};

// A Panasonic maker note: "Panasonic\0\0\0", then a directory whose offsets
// count from the TIFF header. Its entries never end the read: it is read for
// the listing only, and the position must not depend on it.
void WalkPanasonicMakerNote(const ReaderState& state, int64_t position,
                            ExifVisitor& visitor) {
  char name[9];
  state.source->ReadAt(position, reinterpret_cast<uint8_t*>(name), 9);
  if (std::memcmp(name, "Panasonic", 9) != 0) return;
  if (!state.Inside(position + 12, 2)) return;
  Directory directory(state, position + 12, "Maker note");
  for (uint32_t i = 0; i < directory.count() && directory.EntryInside(i); ++i) {
    visitor.OnMakerNoteEntry(directory.Entry(i));
  }
}

void ResetState(ByteSource& source, ReaderState& state) {
  state.source = &source;
  state.intel_order = false;
  state.tiff_base = 0;
  state.data_begin = state.data_end = 0;
}

// IFD1 follows IFD0 (its offset stands after IFD0's entries); its JPEG
// thumbnail is handed on when it lies in the file and begins as a JPEG. Read
// last and never an error: the position does not depend on it.
void FindThumbnail(const ReaderState& state, int64_t ifd0_position,
                   uint32_t ifd0_count, ExifVisitor& visitor) {
  const int64_t next_at = ifd0_position + 2 + 12 * int64_t{ifd0_count};
  if (!state.Inside(next_at, 4)) return;
  uint32_t ifd1_offset = ReadNumber(state, next_at, 4);
  if (ifd1_offset == 0) return;
  const int64_t ifd1_position = state.OffsetToPosition(ifd1_offset);
  if (!state.Inside(ifd1_position, 2)) return;
  Directory ifd1(state, ifd1_position, "IFD1");
  std::optional<uint32_t> offset;
  std::optional<uint32_t> length;
  for (uint32_t i = 0;
       i < ifd1.count() && i < kLargestIfd1Count && ifd1.EntryInside(i); ++i) {
    IfdEntry e = ifd1.Entry(i);
    if (e.type != kTypeLong && e.type != kTypeShort) continue;
    if (e.count != 1) continue;
    uint32_t value = e.type == kTypeShort
                         ? OrderedNumber(e.field.data(), 2, e.intel)
                         : e.FieldNumber();
    if (e.tag == kThumbnailOffsetTag) offset = value;
    if (e.tag == kThumbnailLengthTag) length = value;
  }
  if (!offset || !length || *length < 2) return;
  const int64_t position = state.OffsetToPosition(*offset);
  const int64_t size = state.source->size();
  if (position < 0 || position > size || int64_t{*length} > size - position) {
    return;
  }
  std::string start = state.source->PeekFilled(position, 2);
  if (start != "\xFF\xD8") return;
  visitor.OnThumbnail(position, *length);
}

}  // namespace

void WalkTiff(ByteSource& source, ReaderState& state, ExifVisitor& visitor,
              const TiffBlock& block) {
  ResetState(source, state);
  // TIFF header: byte order "II" or "MM", version (2 bytes), IFD0 offset (4
  // bytes) counted from the header.
  const int64_t tiff = block.tiff;
  state.tiff_base = tiff + 1;
  state.data_begin = block.data_begin;
  state.data_end = std::min(block.data_end, source.size());
  uint8_t order[2];
  source.ReadAt(tiff, order, 2);
  char order_letter = 0;
  if (order[0] == 'I' && order[1] == 'I') {
    state.intel_order = true;
    order_letter = 'I';
  } else if (order[0] == 'M' && order[1] == 'M') {
    order_letter = 'M';
  }
  visitor.OnByteOrder(order_letter);
  uint32_t ifd0_offset = ReadNumber(state, tiff + 4, 4);
  // IFD0 must lie inside the block, its entry count included.
  if (int64_t{ifd0_offset} + 2 > block.data_end - tiff) {
    visitor.OnNoExif();
    return;
  }
  visitor.OnIfd0(ifd0_offset);

  // IFD0: entries up to the Exif pointer are handed on; the GPS pointer is
  // found wherever it stands. Neither pointer is handed on. Entries after the
  // Exif pointer go to the position only (some phones write both pointers
  // first), and only while they lie inside the data.
  const int64_t ifd0_position = state.OffsetToPosition(ifd0_offset);
  Directory ifd0(state, ifd0_position, "IFD0");
  bool exif_pointer_found = false;
  bool gps_pointer_found = false;
  int64_t exif_position = 0;
  int64_t gps_position = 0;
  bool gps_present = false;
  bool ifd0_whole = true;
  for (uint32_t i = 0; i < ifd0.count(); ++i) {
    if (exif_pointer_found && gps_pointer_found) {
      if (!ifd0.EntryInside(i)) {
        ifd0_whole = false;
        break;
      }
      visitor.OnIfd0LaterEntry(ifd0.Entry(i));
      continue;
    }
    IfdEntry e = ifd0.Entry(i);
    if (e.tag == kGpsPointerTag) {
      gps_pointer_found = true;
      int64_t position = state.OffsetToPosition(e.FieldNumber());
      // A pointer outside the Exif data is not followed.
      if (state.Inside(position, 2)) {
        gps_present = true;
        gps_position = position;
        visitor.OnGpsPointer();
      }
    } else if (e.tag == kExifPointerTag) {
      exif_pointer_found = true;
      exif_position = state.OffsetToPosition(e.FieldNumber());
    } else if (!exif_pointer_found) {
      visitor.OnIfd0Entry(e);
    } else {
      visitor.OnIfd0LaterEntry(e);
    }
  }

  bool maker_note_present = false;
  int64_t maker_note_position = 0;
  if (exif_pointer_found && state.Inside(exif_position, 2)) {
    Directory exif(state, exif_position, "Exif");
    for (uint32_t i = 0; i < exif.count(); ++i) {
      IfdEntry e = exif.Entry(i);
      visitor.OnExifEntry(e);
      if (e.tag == kMakerNoteTag) {
        maker_note_position = state.OffsetToPosition(e.FieldNumber());
        maker_note_present = state.Inside(maker_note_position, 12);
      }
    }
  }

  if (gps_present) WalkGps(state, gps_position, visitor);

  if (maker_note_present && visitor.WantsMakerNote()) {
    WalkPanasonicMakerNote(state, maker_note_position, visitor);
  }
  if (ifd0_whole && visitor.WantsThumbnail()) {
    FindThumbnail(state, ifd0_position, ifd0.count(), visitor);
  }
  visitor.OnEnd();
}

void WalkTiffDirectoryAs(ByteSource& source, ReaderState& state,
                         ExifVisitor& visitor, const TiffBlock& block,
                         DirectoryRole role) {
  ResetState(source, state);
  state.tiff_base = block.tiff + 1;
  state.data_begin = block.data_begin;
  state.data_end = std::min(block.data_end, source.size());
  uint8_t order[2];
  source.ReadAt(block.tiff, order, 2);
  state.intel_order = order[0] == 'I' && order[1] == 'I';
  uint32_t offset = ReadNumber(state, block.tiff + 4, 4);
  int64_t position = state.OffsetToPosition(offset);
  if (!state.Inside(position, 2)) return;
  if (role == DirectoryRole::kGps) {
    WalkGps(state, position, visitor);
    return;
  }
  Directory directory(state, position, "Exif");
  for (uint32_t i = 0; i < directory.count(); ++i) {
    visitor.OnExifEntry(directory.Entry(i));
  }
}

void WalkGps(const ReaderState& state, int64_t gps_position,
             ExifVisitor& visitor) {
  Directory gps(state, gps_position, "GPS");
  uint32_t i = 0;
  for (; i < gps.count(); ++i) {
    IfdEntry e = gps.Entry(i);
    if (e.type < 1 || e.signed_count() > kLargestGpsCount) break;
    visitor.OnGpsEntry(e);
  }
  // The rest is not listed; the date stamp (ASCII, count 11) stands there.
  for (; i < gps.count() && gps.EntryInside(i); ++i) {
    visitor.OnGpsLaterEntry(gps.Entry(i));
  }
}

}  // namespace rideridu
