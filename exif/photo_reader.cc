// The two consumers of the directory walk: the position, and the listing that
// is built beside it.
#include "exif/photo_reader.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "exif/exif_walk.h"
#include "exif/gps_decoder.h"
#include "exif/number_format.h"
#include "exif/tag_decoder.h"
#include "exif/value_routines.h"

namespace rideridu {
namespace {

// Takes from each entry what the position record needs; nothing else.
class PositionVisitor : public ExifVisitor {
 public:
  PositionVisitor(const ReaderState& state, PhotoPosition& position)
      : state_(state), position_(position) {}

  void OnIfd0Entry(const IfdEntry& e) override {
    ApplyTagToPosition(state_, e, position_);
  }
  void OnExifEntry(const IfdEntry& e) override {
    ApplyTagToPosition(state_, e, position_);
  }
  void OnGpsEntry(const IfdEntry& e) override {
    ApplyGpsToPosition(state_, e, signs_, position_);
  }

 protected:
  const ReaderState& state_;

 private:
  PhotoPosition& position_;
  PositionSigns signs_;
};

// The position as above, and every admitted entry as a listing line.
class ListingVisitor : public PositionVisitor {
 public:
  ListingVisitor(const ReaderState& state, PhotoPosition& position,
                 PhotoListing& listing)
      : PositionVisitor(state, position), listing_(listing) {}

  void OnStart(bool jfif_first) override {
    if (jfif_first) listing_.stats_text += "JFIF  ..  ";
    listing_.lines.clear();
  }
  void OnNoExif() override {
    listing_.list_height = kNoExifListHeight;
    listing_.exif_found = false;
    for (const char* line :
         {"This photograph appears to have been",
          "post-processed by software that has", "removed its Exif data", " ",
          "No Exif data was found!"}) {
      AddLine(kKindNotice, line);
    }
  }
  void OnByteOrder(char order) override {
    if (order == 'I') listing_.stats_text += "Intel  ..  ";
    if (order == 'M') listing_.stats_text += "Motorola  ..  ";
  }
  void OnIfd0(uint32_t offset) override {
    listing_.exif_found = true;
    listing_.stats_text +=
        "Data block offset=" + std::to_string(offset) + "  ..  ";
  }
  void OnIfd0Entry(const IfdEntry& e) override {
    PositionVisitor::OnIfd0Entry(e);
    AddLine(kKindPrimary, DecodeTag(state_, e));
  }
  void OnGpsPointer() override { listing_.stats_text += "GPS  ..  "; }
  void OnGpsEntry(const IfdEntry& e) override {
    PositionVisitor::OnGpsEntry(e);
    AddLine(kKindGps, DecodeGpsTag(state_, e));
  }
  bool WantsMakerNote() const override { return true; }
  // Only the four location names of a Panasonic maker note are listed.
  void OnMakerNoteEntry(const IfdEntry& e) override {
    const char* caption = nullptr;
    switch (e.tag) {
      case 0x69:
        caption = "Country:";
        break;
      case 0x6B:
        caption = "State:";
        break;
      case 0x6D:
        caption = "City:";
        break;
      case 0x6F:
        caption = "Landmark:";
        break;
      default:
        return;
    }
    // The count is the text's length in bytes, whatever the type says.
    int64_t length = std::clamp<int64_t>(e.signed_count(), 0, 255);
    std::string text;
    if (length <= 4) {
      text.assign(reinterpret_cast<const char*>(e.field.data()),
                  static_cast<size_t>(length));
    } else {
      int64_t position = state_.OffsetToPosition(e.FieldNumber());
      if (state_.Inside(position, length)) {
        text = state_.source->ReadFilled(position, static_cast<size_t>(length));
      }
    }
    AddLine(kKindMakerNote, std::string(caption) + " " + text);
  }
  void OnEnd() override {
    int line_count = static_cast<int>(listing_.lines.size()) + 1;
    listing_.list_height = kListItemHeight * line_count;
    listing_.stats_text += "Total tags found=" + std::to_string(line_count);
    listing_.completed = true;
  }

 private:
  void AddLine(int kind, const DecodedEntry& d) {
    AddLine(kind, d.caption + " " + d.text);
  }
  void AddLine(int kind, const std::string& text) {
    listing_.lines.push_back({kind, std::string(UpToNul(text))});
  }

  PhotoListing& listing_;
};

bool StartsLikeJpeg(ByteSource& source) {
  if (source.size() < 2) return false;
  std::string start = source.ReadFilled(0, 2);
  return start[0] == '\xFF' && start[1] == '\xD8';
}

}  // namespace

PhotoReader::PhotoReader(char decimal_separator) {
  state_.decimal_separator = decimal_separator;
}

PhotoReader::PhotoReader() : PhotoReader(LocaleDecimalSeparator()) {}

void PhotoReader::ReadPhoto(const std::string& file_name,
                            PhotoPosition& position) {
  ReadPhotoFrom(ByteSource::OpenFile(file_name), position);
}

void PhotoReader::ReadPhotoFrom(ByteSource source, PhotoPosition& position) {
  // The file is closed with `source`; the state is reset by the walk.
  listing_.stats_text = "Image stats: ";
  listing_.completed = false;
  listing_.not_jpeg = !StartsLikeJpeg(source);
  ListingVisitor visitor(state_, position, listing_);
  WalkExif(source, state_, visitor);
}

void PhotoReader::ReadPosition(const std::string& file_name,
                               PhotoPosition& position) {
  ReadPositionFrom(ByteSource::OpenFile(file_name), position);
}

void PhotoReader::ReadPositionFrom(ByteSource source, PhotoPosition& position) {
  PositionVisitor visitor(state_, position);
  WalkExif(source, state_, visitor);
}

}  // namespace rideridu
