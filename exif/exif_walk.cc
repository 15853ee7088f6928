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
    visitor.OnEntry({EntryDirectory::kMakerNote, directory.Entry(i)});
  }
}

void ResetState(ByteSource& source, ReaderState& state) {
  state.source = &source;
  state.intel_order = false;
  state.tiff_base = 0;
  state.data_begin = state.data_end = 0;
}

// Opens a TIFF block: its bounds and base in the state, and the byte order of
// its header ("II" or "MM", then the version (2 bytes) and the IFD0 offset (4
// bytes) counted from the header). Returns the order's letter, 0 for neither
// (read in big-endian order).
char OpenTiffBlock(ByteSource& source, ReaderState& state,
                   const TiffBlock& block) {
  ResetState(source, state);
  state.tiff_base = block.tiff + 1;
  state.data_begin = block.data_begin;
  state.data_end = std::min(block.data_end, source.size());
  uint8_t order[2];
  source.ReadAt(block.tiff, order, 2);
  if (order[0] == 'I' && order[1] == 'I') {
    state.intel_order = true;
    return 'I';
  }
  return order[0] == 'M' && order[1] == 'M' ? 'M' : 0;
}

// Where IFD0's pointers lead, and whether IFD0 lies whole in the data.
struct Ifd0Pointers {
  std::optional<int64_t> exif;  // wherever it points
  std::optional<int64_t> gps;   // only inside the Exif data
  bool whole = true;
};

// IFD0: entries up to the Exif pointer go on as kIfd0 ones; the GPS pointer
// is found wherever it stands. Neither pointer goes on. Entries after the
// Exif pointer go on as later ones, and once both pointers are found only
// while they lie inside the data.
Ifd0Pointers WalkIfd0(const ReaderState& state, const Directory& ifd0,
                      ExifVisitor& visitor) {
  Ifd0Pointers found;
  bool gps_pointer_found = false;
  for (uint32_t i = 0; i < ifd0.count(); ++i) {
    const bool both_found = found.exif && gps_pointer_found;
    if (both_found && !ifd0.EntryInside(i)) {
      found.whole = false;
      break;
    }
    const IfdEntry e = ifd0.Entry(i);
    if (!both_found && e.tag == kGpsPointerTag) {
      gps_pointer_found = true;
      const int64_t position = state.OffsetToPosition(e.FieldNumber());
      // A pointer outside the Exif data is not followed.
      if (state.Inside(position, 2)) {
        found.gps = position;
        visitor.OnGpsPointer();
      }
    } else if (!both_found && e.tag == kExifPointerTag) {
      found.exif = state.OffsetToPosition(e.FieldNumber());
    } else {
      visitor.OnEntry({found.exif ? EntryDirectory::kIfd0Later
                                  : EntryDirectory::kIfd0,
                       e});
    }
  }
  return found;
}

// The Exif sub-directory's entries; returns where a maker note lies inside
// the data (the last one's, as the entries go).
std::optional<int64_t> WalkExifDirectory(const ReaderState& state,
                                         int64_t position,
                                         ExifVisitor& visitor) {
  Directory exif(state, position, "Exif");
  std::optional<int64_t> maker_note;
  for (uint32_t i = 0; i < exif.count(); ++i) {
    const IfdEntry e = exif.Entry(i);
    visitor.OnEntry({EntryDirectory::kExif, e});
    if (e.tag == kMakerNoteTag) {
      const int64_t at = state.OffsetToPosition(e.FieldNumber());
      maker_note = state.Inside(at, 12) ? std::optional(at) : std::nullopt;
    }
  }
  return maker_note;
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
  visitor.OnByteOrder(OpenTiffBlock(source, state, block));
  const uint32_t ifd0_offset = ReadNumber(state, block.tiff + 4, 4);
  // IFD0 must lie inside the block, its entry count included.
  if (int64_t{ifd0_offset} + 2 > block.data_end - block.tiff) {
    visitor.OnNoExif();
    return;
  }
  visitor.OnIfd0(ifd0_offset);
  const int64_t ifd0_position = state.OffsetToPosition(ifd0_offset);
  Directory ifd0(state, ifd0_position, "IFD0");
  const Ifd0Pointers pointers = WalkIfd0(state, ifd0, visitor);
  std::optional<int64_t> maker_note;
  if (pointers.exif && state.Inside(*pointers.exif, 2)) {
    maker_note = WalkExifDirectory(state, *pointers.exif, visitor);
  }
  if (pointers.gps) WalkGps(state, *pointers.gps, visitor);
  if (maker_note && visitor.WantsMakerNote()) {
    WalkPanasonicMakerNote(state, *maker_note, visitor);
  }
  if (pointers.whole && visitor.WantsThumbnail()) {
    FindThumbnail(state, ifd0_position, ifd0.count(), visitor);
  }
  visitor.OnEnd();
}

void WalkTiffDirectoryAs(ByteSource& source, ReaderState& state,
                         ExifVisitor& visitor, const TiffBlock& block,
                         DirectoryRole role) {
  OpenTiffBlock(source, state, block);
  const int64_t position =
      state.OffsetToPosition(ReadNumber(state, block.tiff + 4, 4));
  if (!state.Inside(position, 2)) return;
  if (role == DirectoryRole::kGps) {
    WalkGps(state, position, visitor);
    return;
  }
  Directory directory(state, position, "Exif");
  for (uint32_t i = 0; i < directory.count(); ++i) {
    visitor.OnEntry({EntryDirectory::kExif, directory.Entry(i)});
  }
}

void WalkGps(const ReaderState& state, int64_t gps_position,
             ExifVisitor& visitor) {
  Directory gps(state, gps_position, "GPS");
  uint32_t i = 0;
  for (; i < gps.count(); ++i) {
    IfdEntry e = gps.Entry(i);
    if (e.type < 1 || e.signed_count() > kLargestGpsCount) break;
    visitor.OnEntry({EntryDirectory::kGps, e});
  }
  // The rest is not listed; the date stamp (ASCII, count 11) stands there.
  for (; i < gps.count() && gps.EntryInside(i); ++i) {
    visitor.OnEntry({EntryDirectory::kGpsLater, gps.Entry(i)});
  }
}

}  // namespace rideridu
