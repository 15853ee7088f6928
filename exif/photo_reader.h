// Reads the Exif metadata of one JPEG photograph: finds the Exif segment, walks
// IFD0, the Exif sub-directory, the GPS directory and a Panasonic maker note,
// and builds the metadata listing while the decoders fill the position.
#pragma once

#include <cstdint>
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
  // Throws FileError or ConversionError; the listing then keeps the lines added
  // so far, and its height and summary stay as they were.
  void ReadPhoto(const std::string& file_name, PhotoPosition& position);
  // The same over bytes already in memory.
  void ReadPhotoFrom(ByteSource source, PhotoPosition& position);

  const PhotoListing& listing() const { return listing_; }
  // Reader state after the last read, for those who want to look.
  const ReaderState& state() const { return state_; }
  const std::string& current_tag_hex() const { return current_tag_hex_; }
  const std::string& tag_caption() const { return tag_caption_; }

 private:
  struct DirectoryEntry {
    std::string tag, type, count, value;  // 4, 4, 8 and 8 hex digits
  };

  void Read(ByteSource& source, PhotoPosition& position);
  // A 2- or 4-byte field at the current position as its HexText.
  std::string ReadField(size_t n);
  DirectoryEntry ReadEntry();
  void ReadPanasonicMakerNote(int64_t position);
  void ListNoExif();
  void AddLine(int kind, const std::string& text);

  ReaderState state_;
  PhotoListing listing_;
  std::string current_tag_hex_;
  std::string tag_caption_;
};

}  // namespace rideridu
