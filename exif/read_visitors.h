// The two consumers of the directory walk: the position, and the listing that
// is built beside it.
#pragma once

#include <cstdint>
#include <string>

#include "exif/exif_walk.h"
#include "exif/gps_decoder.h"
#include "exif/photo_listing.h"
#include "exif/photo_position.h"
#include "exif/reader_state.h"
#include "exif/tag_decoder.h"

namespace rideridu {

// Takes from each entry what the position record needs; nothing else.
class PositionVisitor : public ExifVisitor {
 public:
  PositionVisitor(const ReaderState& state, PhotoPosition& position,
                  bool wants_thumbnail = false)
      : state_(state), position_(position), wants_thumbnail_(wants_thumbnail) {}

  void OnEntry(const WalkedEntry& walked) override;
  bool WantsThumbnail() const override { return wants_thumbnail_; }
  void OnThumbnail(int64_t position, int64_t length) override;

 protected:
  const ReaderState& state_;

 private:
  PhotoPosition& position_;
  bool wants_thumbnail_;
  PositionSigns signs_;
};

// The position as above, and every admitted entry as a listing line.
class ListingVisitor : public PositionVisitor {
 public:
  ListingVisitor(const ReaderState& state, PhotoPosition& position,
                 PhotoListing& listing)
      : PositionVisitor(state, position), listing_(listing) {}

  void OnStart(bool jfif_first) override;
  void OnNoExif() override;
  void OnByteOrder(char order) override;
  void OnIfd0(uint32_t offset) override;
  void OnGpsPointer() override { listing_.stats_text += "GPS  ..  "; }
  // IFD0's entries up to the Exif pointer, the GPS entries up to the first
  // of another form, and a Panasonic maker note's place names are listed.
  void OnEntry(const WalkedEntry& walked) override;
  bool WantsMakerNote() const override { return true; }
  void OnEnd() override { walk_ended_ = true; }

  void AddStats(const std::string& text) { listing_.stats_text += text; }
  // A line of a value found outside the Exif directories (XMP, a video's
  // keys): it counts as a tag.
  void AddValueLine(int kind, const std::string& text) {
    AddLine(kind, text);
    ++extra_tags_;
  }
  // A line that says something about the read: it counts as no tag.
  void AddNote(int kind, const std::string& text) {
    AddLine(kind, text);
    ++notes_;
  }
  // The summary's end and the list height, once every line is in. A read
  // that ends at the no-Exif notice with nothing else found keeps both as
  // the notice left them.
  void Finish();

 private:
  void AddLine(int kind, const DecodedEntry& d) {
    AddLine(kind, d.caption + " " + d.text);
  }
  void AddLine(int kind, const std::string& text);
  void AddMakerNoteLine(const IfdEntry& e);

  PhotoListing& listing_;
  bool walk_ended_ = false;
  int extra_tags_ = 0;
  int notes_ = 0;
  int notice_lines_ = 0;
};

}  // namespace rideridu
