// Reads the metadata of one photograph or video: the full read builds the
// metadata listing and fills the position; the position read of a sweep fills
// the position only, by the same directory walk. The container is chosen by
// the file's first bytes; an XMP sidecar, when given, is read with it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "exif/byte_source.h"
#include "exif/photo_listing.h"
#include "exif/photo_position.h"
#include "exif/reader_state.h"

namespace rideridu {

class PhotoReader {
 public:
  explicit PhotoReader(char decimal_separator);
  PhotoReader();  // the environment's decimal separator

  // Reads the photograph `file_name` (relative to the current directory). The
  // reader never clears `position`: the caller resets it when it wants to.
  // Throws FileError (StructureError for a broken directory); the listing then
  // keeps the lines added so far, and its height and summary stay as they
  // were. A value that does not fit its rule never ends the read.
  //
  // `sidecar` names the photograph's XMP sidecar (FindSidecar finds it): its
  // position wins over the file's own, and the listing shows both. A sidecar
  // that cannot be read or parsed is a note in the listing, never an error of
  // the photograph's read.
  void ReadPhoto(const std::string& file_name, PhotoPosition& position,
                 const std::filesystem::path* sidecar = nullptr);
  // The same over bytes already in memory.
  void ReadPhotoFrom(ByteSource source, PhotoPosition& position,
                     const std::filesystem::path* sidecar = nullptr);

  // Fills `position` exactly as ReadPhoto does, errors included, without
  // building a listing or reading the maker note. The listing stays that of
  // the last full read.
  void ReadPosition(const std::string& file_name, PhotoPosition& position,
                    const std::filesystem::path* sidecar = nullptr);
  void ReadPositionFrom(ByteSource source, PhotoPosition& position,
                        const std::filesystem::path* sidecar = nullptr);

  const PhotoListing& listing() const { return listing_; }
  // Reader state after the last read, for those who want to look.
  const ReaderState& state() const { return state_; }

 private:
  void Read(ByteSource& source, PhotoPosition& position,
            const std::filesystem::path* sidecar, bool full);

  friend std::optional<ThumbnailRange> FindEmbeddedThumbnailIn(ByteSource);

  ReaderState state_;
  PhotoListing listing_;
  // Reads leave PhotoPosition::thumbnail empty unless this is set: finding
  // it costs a sweep a read far into most files.
  bool find_thumbnail_ = false;
};

// The photograph's own JPEG thumbnail (Exif IFD1) where it lies in the file,
// for whoever copies it; none when it has none, or the file cannot be read.
// Sweeps leave this to the few who need it.
std::optional<ThumbnailRange> FindEmbeddedThumbnail(const std::string& path);
std::optional<ThumbnailRange> FindEmbeddedThumbnailIn(ByteSource source);

}  // namespace rideridu
