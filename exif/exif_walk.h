// The one walk over a photograph's Exif directories: reads IFD0, the Exif
// sub-directory, the GPS directory and a Panasonic maker note of a TIFF block,
// and hands each entry, with its directory, to a visitor. The listing and the position-only
// read of a sweep are two visitors of this same walk.
#pragma once

#include <cstdint>
#include <optional>

#include "exif/byte_source.h"
#include "exif/ifd_entry.h"
#include "exif/reader_state.h"

namespace rideridu {

// The directory an entry was read from.
enum class EntryDirectory {
  kIfd0,  // IFD0 up to the Exif pointer, the two pointers left out
  // IFD0 after the Exif pointer: never listed, but the camera model and
  // date-time may stand there (some phones write both pointers first).
  kIfd0Later,
  kExif,
  kGps,       // GPS entries up to the first of type 0 or with a count above 7
  kGpsLater,  // GPS entries after those: the listing stops before them
  kMakerNote,  // a Panasonic maker note's, for a visitor that wants them
};

// An entry as the walk hands it on: the entry and the directory it stands in.
struct WalkedEntry {
  EntryDirectory directory;
  const IfdEntry& entry;
};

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
  // A GPS pointer to a directory inside the Exif data, wherever it stands in
  // IFD0.
  virtual void OnGpsPointer() {}
  // Every entry of every directory walked, in the walk's order.
  virtual void OnEntry(const WalkedEntry& walked) = 0;
  // Whether to read a Panasonic maker note, whose entries then arrive as
  // kMakerNote ones.
  virtual bool WantsMakerNote() const { return false; }
  // Whether to look for IFD1's JPEG thumbnail, which then arrives in
  // OnThumbnail: absolute file position and length, checked to lie in the
  // file and to begin with FF D8. IFD1 and the thumbnail usually lie beyond
  // the directories a position needs, so a sweep does not ask.
  virtual bool WantsThumbnail() const { return false; }
  virtual void OnThumbnail(int64_t /*position*/, int64_t /*length*/) {}
  virtual void OnEnd() {}
};

// A TIFF block as a container front end finds it.
struct TiffBlock {
  int64_t tiff = 0;        // file position of the TIFF header ("II" or "MM")
  int64_t data_begin = 0;  // the block's first byte; nothing before is read
  int64_t data_end = 0;    // one past its last byte as the container gives
                           // it; reads stop at the end of the file too
};

// The walk of one TIFF block, from its header on (OnStart is the caller's),
// filling `state` (byte order, TIFF base, the block's bounds). Throws
// FileError when a header field cannot be read and StructureError when a
// directory runs past the end of the block; values are never read here, so a
// visitor that throws nothing makes the walk end only on these.
void WalkTiff(ByteSource& source, ReaderState& state, ExifVisitor& visitor,
              const TiffBlock& block);

// A TIFF block whose IFD0 is another directory (CR3 keeps the Exif and GPS
// directories in TIFF blocks of their own): its entries go on as kExif ones
// or, as a GPS directory, as kGps and kGpsLater ones. Throws as WalkTiff does. (kIfd0 is a
// block for WalkTiff.)
enum class DirectoryRole { kIfd0, kExif, kGps };
void WalkTiffDirectoryAs(ByteSource& source, ReaderState& state,
                         ExifVisitor& visitor, const TiffBlock& block,
                         DirectoryRole role);

// The GPS directory at `gps_position` alone.
void WalkGps(const ReaderState& state, int64_t gps_position,
             ExifVisitor& visitor);

}  // namespace rideridu
