// The one walk over a photograph's Exif directories: finds the Exif segment,
// reads IFD0, the Exif sub-directory, the GPS directory and a Panasonic maker
// note, and hands each entry to a visitor. The listing and the position-only
// read of a sweep are two visitors of this same walk.
#pragma once

#include <cstdint>

#include "exif/byte_source.h"
#include "exif/ifd_entry.h"
#include "exif/reader_state.h"

namespace rideridu {

class ExifVisitor {
 public:
  virtual ~ExifVisitor() = default;
  // The segment search is done; `jfif_first` when a JFIF segment comes first.
  virtual void OnStart(bool /*jfif_first*/) {}
  // No Exif segment, or an IFD0 offset outside it. Nothing follows.
  virtual void OnNoExif() {}
  // "II" or "MM"; neither is read in big-endian order and reported as 0.
  virtual void OnByteOrder(char /*order*/) {}
  virtual void OnIfd0(uint32_t /*offset*/) {}
  // IFD0 entries up to the Exif pointer, the two pointers left out.
  virtual void OnIfd0Entry(const IfdEntry& entry) = 0;
  // A GPS pointer to a directory inside the Exif data, wherever it stands in
  // IFD0.
  virtual void OnGpsPointer() {}
  virtual void OnExifEntry(const IfdEntry& entry) = 0;
  // GPS entries up to the first of type 0 or with a count above 7.
  virtual void OnGpsEntry(const IfdEntry& entry) = 0;
  // Whether to read a Panasonic maker note, whose entries then arrive here.
  virtual bool WantsMakerNote() const { return false; }
  virtual void OnMakerNoteEntry(const IfdEntry& /*entry*/) {}
  virtual void OnEnd() {}
};

// Walks the photograph in `source`, filling `state` (byte order, TIFF base,
// the Exif data's bounds). Throws FileError when a header field cannot be read
// and StructureError when a directory runs past the end of the Exif data;
// values are never read here, so a visitor that throws nothing makes the walk
// end only on these.
void WalkExif(ByteSource& source, ReaderState& state, ExifVisitor& visitor);

}  // namespace rideridu
