// The two consumers of the directory walk: the position, and the listing that
// is built beside it.
#include "exif/photo_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exif/container_finds.h"
#include "exif/container_registry.h"
#include "base/file_error.h"
#include "exif/exif_walk.h"
#include "exif/gps_decoder.h"
#include "exif/number_format.h"
#include "exif/quicktime_front.h"
#include "exif/tag_decoder.h"
#include "exif/value_routines.h"
#include "exif/xmp_reader.h"

namespace rideridu {
namespace {

// Takes from each entry what the position record needs; nothing else.
class PositionVisitor : public ExifVisitor {
 public:
  PositionVisitor(const ReaderState& state, PhotoPosition& position,
                  bool wants_thumbnail = false)
      : state_(state), position_(position), wants_thumbnail_(wants_thumbnail) {}

  void OnIfd0Entry(const IfdEntry& e) override {
    ApplyTagToPosition(state_, e, position_);
  }
  void OnIfd0LaterEntry(const IfdEntry& e) override {
    ApplyTagToPosition(state_, e, position_);
  }
  void OnExifEntry(const IfdEntry& e) override {
    ApplyTagToPosition(state_, e, position_);
  }
  void OnGpsEntry(const IfdEntry& e) override {
    ApplyGpsToPosition(state_, e, signs_, position_);
  }
  void OnGpsLaterEntry(const IfdEntry& e) override {
    ApplyGpsStampToPosition(state_, e, signs_, position_);
  }
  bool WantsThumbnail() const override { return wants_thumbnail_; }
  void OnThumbnail(int64_t position, int64_t length) override {
    position_.thumbnail = ThumbnailRange{static_cast<uint64_t>(position),
                                         static_cast<uint64_t>(length)};
  }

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

  void OnStart(bool jfif_first) override {
    if (jfif_first) listing_.stats_text += "JFIF  ..  ";
    listing_.lines.clear();
  }
  void OnNoExif() override {
    listing_.list_height = kNoExifListHeight;
    listing_.exif_found = false;
    // A file that does not even begin as a JPEG (empty, or text named .jpg)
    // is not a photograph whose Exif data some software removed.
    static constexpr std::array<const char*, 5> kRemoved = {
        "This photograph appears to have been",
        "post-processed by software that has", "removed its Exif data", " ",
        "No Exif data was found!"};
    static constexpr std::array<const char*, 3> kNotJpeg = {
        "This file is not a JPEG file", " ", "No Exif data was found!"};
    if (listing_.not_jpeg) {
      for (const char* line : kNotJpeg) AddLine(kKindNotice, line);
      notice_lines_ = static_cast<int>(kNotJpeg.size());
    } else {
      for (const char* line : kRemoved) AddLine(kKindNotice, line);
      notice_lines_ = static_cast<int>(kRemoved.size());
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
  void Finish() {
    if (!walk_ended_ && extra_tags_ == 0 && notes_ == 0) return;
    int line_count = static_cast<int>(listing_.lines.size()) + 1;
    int tag_count = line_count - notes_;
    if (!walk_ended_) tag_count -= notice_lines_;
    listing_.list_height = kListItemHeight * line_count;
    listing_.stats_text += "Total tags found=" + std::to_string(tag_count);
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
  bool walk_ended_ = false;
  int extra_tags_ = 0;
  int notes_ = 0;
  int notice_lines_ = 0;
};

// The packet's listing lines; a position read builds none.
void AddXmpLines(ListingVisitor* listing, const XmpFinds& xmp,
                 const std::string& prefix) {
  if (!listing) return;
  for (const auto& [kind, text] : XmpListingLines(xmp, prefix)) {
    listing->AddValueLine(kind, text);
  }
}

// The Exif walk's position, when it gave one, is the file's own.
void TakeExifPosition(PhotoPosition& position) {
  if (position.HasPosition() &&
      position.position_source == PositionSource::kNone) {
    position.position_source = PositionSource::kExif;
  }
}

// A packet's bytes; one larger than the parser takes is cut, and then fails
// to parse.
std::string ReadRange(ByteSource& source, const ByteRange& range) {
  int64_t length = std::min<int64_t>(range.length, kLargestXmpPacket + 1);
  if (length <= 0) return "";
  return source.ReadFilled(range.offset, static_cast<size_t>(length));
}

void FillTexts(const XmpFinds& xmp, PhotoPosition& position) {
  if (position.camera.empty()) position.camera = xmp.camera;
  if (position.datetime.empty() && !xmp.datetime.empty()) {
    position.datetime = xmp.datetime;
    position.time = position.datetime.substr(11, 5);
    if (position.offset.empty()) position.offset = xmp.offset;
  }
  if (position.gps_utc.empty()) position.gps_utc = xmp.gps_utc;
}

void TakeXmpPosition(const XmpFinds& xmp, PhotoPosition& position,
                     PositionSource source) {
  position.latitude_microdegrees = xmp.latitude_microdegrees;
  position.longitude_microdegrees = xmp.longitude_microdegrees;
  position.altitude_centimetres = xmp.altitude_centimetres;
  position.position_source = source;
}

// An XMP packet of the file itself: read only when the Exif data gave no
// position, and used only when it gives one (then also for the texts the
// Exif data left empty), so a listing shows it only then.
void TakeFileXmp(const std::string& packet, PhotoPosition& position,
                 ListingVisitor* listing) {
  if (!MayHoldXmpPosition(packet)) return;
  XmpFinds xmp = ParseXmp(packet);
  if (!xmp.parsed || !xmp.HasPosition()) return;
  TakeXmpPosition(xmp, position, PositionSource::kXmp);
  FillTexts(xmp, position);
  AddXmpLines(listing, xmp, "XMP");
  if (listing) listing->AddNote(kKindNotice, "Position used: XMP");
}

// An XMP file read on its own (`list NAME.xmp`): a sidecar without its photo.
void ReadXmpFile(ByteSource& source, const ByteRange& packet,
                 PhotoPosition& position, ListingVisitor* listing) {
  XmpFinds xmp = ParseXmp(ReadRange(source, packet));
  if (!xmp.parsed) {
    if (listing)
      listing->AddNote(kKindNotice, "XMP packet not read: " + xmp.error);
    return;
  }
  if (xmp.HasPosition()) {
    TakeXmpPosition(xmp, position, PositionSource::kXmpSidecar);
  }
  FillTexts(xmp, position);
  AddXmpLines(listing, xmp, "XMP");
}

// The sidecar's position wins over the file's own; the listing shows both and
// says which one is used. A sidecar that cannot be read is a note only.
void TakeSidecar(const std::filesystem::path& path, PhotoPosition& position,
                 ListingVisitor* listing) {
  XmpFinds xmp;
  try {
    ByteSource source = ByteSource::OpenFile(path.string());
    xmp = ParseXmp(ReadRange(source, ByteRange{0, source.size()}));
  } catch (const FileError& e) {
    xmp.error = e.what();
  }
  const std::string name = path.filename().string();
  if (!xmp.parsed) {
    if (listing) {
      listing->AddNote(kKindNotice,
                       "XMP sidecar " + name + " not read: " + xmp.error);
    }
    return;
  }
  const PositionSource own = position.position_source;
  if (xmp.HasPosition()) {
    TakeXmpPosition(xmp, position, PositionSource::kXmpSidecar);
  }
  FillTexts(xmp, position);
  if (!listing) return;
  listing->AddNote(kKindNotice, "XMP sidecar: " + name);
  AddXmpLines(listing, xmp, "Sidecar XMP");
  std::string used;
  if (xmp.HasPosition()) {
    used = own == PositionSource::kNone
               ? "XMP sidecar"
               : std::string("XMP sidecar (over the file's own)");
  } else {
    used = own == PositionSource::kExif        ? "Exif"
           : own == PositionSource::kXmp       ? "XMP"
           : own == PositionSource::kQuickTime ? "QuickTime"
                                               : "none";
  }
  listing->AddNote(kKindNotice, "Position used: " + used);
}

// A video's keys: the ISO 6709 place, the creation date (else the movie
// header's time, which is UTC), make and model.
void TakeQuickTime(const QuickTimeFinds& found, PhotoPosition& position,
                   ListingVisitor* listing) {
  const std::string iso6709(UpToNul(found.iso6709));
  const std::string created(UpToNul(found.creation_date));
  const std::string make(UpToNul(found.make));
  const std::string model(UpToNul(found.model));
  if (!iso6709.empty()) {
    if (std::optional<Iso6709Position> p = ParseIso6709(iso6709)) {
      position.latitude_microdegrees = p->latitude_microdegrees;
      position.longitude_microdegrees = p->longitude_microdegrees;
      position.altitude_centimetres = p->altitude_centimetres;
      position.position_source = PositionSource::kQuickTime;
    }
  }
  const bool from_loci =
      position.position_source != PositionSource::kQuickTime &&
      found.loci_latitude_microdegrees.has_value();
  if (from_loci) {
    position.latitude_microdegrees = found.loci_latitude_microdegrees;
    position.longitude_microdegrees = found.loci_longitude_microdegrees;
    position.altitude_centimetres = found.loci_altitude_centimetres;
    position.position_source = PositionSource::kQuickTime;
  }
  std::string datetime;
  std::string offset;
  if (!created.empty() && QuickTimeDateTime(created, datetime, offset)) {
    position.datetime = datetime;
    position.offset = offset;
  } else if (!found.movie_created.empty()) {
    position.datetime = found.movie_created;
    position.offset = "+00:00";
  }
  if (!position.datetime.empty())
    position.time = position.datetime.substr(11, 5);
  if (!model.empty()) position.camera = model;
  if (!listing) return;
  int found_lines = 0;
  auto line = [&](int kind, const std::string& text) {
    listing->AddValueLine(kind, text);
    ++found_lines;
  };
  if (!iso6709.empty()) line(kKindGps, "Location (ISO 6709): " + iso6709);
  if (from_loci) line(kKindGps, "Location: the 3GPP loci box");
  if (position.position_source == PositionSource::kQuickTime) {
    line(kKindGps, "GPS Latitude: " + MicrodegreesListingText(
                                          *position.latitude_microdegrees));
    line(kKindGps, "GPS Longitude: " + MicrodegreesListingText(
                                           *position.longitude_microdegrees));
  }
  if (!make.empty()) line(kKindPrimary, "Make: " + make);
  if (!model.empty()) line(kKindPrimary, "Model: " + model);
  if (!created.empty()) line(kKindPrimary, "Creation Date: " + created);
  if (!found.movie_created.empty()) {
    line(kKindPrimary, "Movie Created (UTC): " + found.movie_created);
  }
  if (found_lines == 0)
    listing->AddNote(kKindNotice, "No location or date found");
}

// "GPS Position out of range: 213.640000°, 9.110333°": a latitude lies within
// ±90°, a longitude within ±180°.
std::string OutOfRangeText(const PhotoPosition& position) {
  return "GPS Position out of range: " +
         MicrodegreesListingText(*position.latitude_microdegrees) + ", " +
         MicrodegreesListingText(*position.longitude_microdegrees) +
         " (latitude within \xB1"
         "90\xB0, longitude within \xB1"
         "180\xB0)";
}

// What a read finds when there is no Exif data: a state that points at
// nothing of the last read.
void ResetState(ByteSource& source, ReaderState& state) {
  state.source = &source;
  state.intel_order = false;
  state.tiff_base = 0;
  state.data_begin = state.data_end = 0;
}

// Reads what the container's front end found: the Exif directories by the
// one walk, then the video keys, the notes and, when no position was found
// yet, the file's XMP packet.
void ReadFinds(ByteSource& source, ReaderState& state, ContainerFinds& finds,
               PhotoPosition& position, PositionVisitor& visitor,
               ListingVisitor* listing) {
  if (!finds.format.empty()) position.format = finds.format;
  visitor.OnStart(finds.jfif_first);
  if (listing && finds.format_in_summary) {
    listing->AddStats(finds.format + "  ..  ");
  }
  if (finds.xmp_file) {
    ReadXmpFile(source, *finds.xmp, position, listing);
    return;
  }
  if (finds.exif) {
    WalkTiff(source, state, visitor, *finds.exif);
  } else if (finds.exif_bytes) {
    // Decoded or joined bytes: their offsets are not the file's, so no
    // thumbnail is taken from them.
    ByteSource bytes = ByteSource::FromBytes(std::move(*finds.exif_bytes));
    WalkTiff(bytes, state, visitor, TiffBlock{0, 0, bytes.size()});
    position.thumbnail.reset();
    state.source = &source;
  } else if (!finds.directories.empty()) {
    for (const DirectoryBlock& d : finds.directories) {
      if (d.role == DirectoryRole::kIfd0) {
        WalkTiff(source, state, visitor, d.block);
      } else {
        WalkTiffDirectoryAs(source, state, visitor, d.block, d.role);
      }
    }
    visitor.OnEnd();
  } else if (!finds.quicktime) {
    ResetState(source, state);
    visitor.OnNoExif();
  }
  if (finds.exif_position_is_own) TakeExifPosition(position);
  if (finds.quicktime) TakeQuickTime(*finds.quicktime, position, listing);
  if (listing) {
    for (const std::string& note : finds.notes) {
      listing->AddNote(kKindNotice, note);
    }
  }
  if (!position.HasPosition()) {
    if (!finds.xmp && finds.xmp_segments_from) {
      finds.xmp = FindJpegXmp(source, *finds.xmp_segments_from);
    }
    if (finds.xmp) {
      TakeFileXmp(ReadRange(source, *finds.xmp), position, listing);
    } else if (finds.xmp_bytes) {
      TakeFileXmp(*finds.xmp_bytes, position, listing);
    }
  }
}

}  // namespace

PhotoReader::PhotoReader(char decimal_separator) {
  state_.decimal_separator = decimal_separator;
}

PhotoReader::PhotoReader() : PhotoReader(LocaleDecimalSeparator()) {}

void PhotoReader::ReadPhoto(const std::string& file_name,
                            PhotoPosition& position,
                            const std::filesystem::path* sidecar) {
  ByteSource source = ByteSource::OpenFile(file_name);
  Read(source, position, sidecar, true);
}

void PhotoReader::ReadPhotoFrom(ByteSource source, PhotoPosition& position,
                                const std::filesystem::path* sidecar) {
  Read(source, position, sidecar, true);
}

void PhotoReader::ReadPosition(const std::string& file_name,
                               PhotoPosition& position,
                               const std::filesystem::path* sidecar) {
  ByteSource source = ByteSource::OpenFile(file_name);
  Read(source, position, sidecar, false);
}

void PhotoReader::ReadPositionFrom(ByteSource source, PhotoPosition& position,
                                   const std::filesystem::path* sidecar) {
  Read(source, position, sidecar, false);
}

void PhotoReader::Read(ByteSource& source, PhotoPosition& position,
                       const std::filesystem::path* sidecar, bool full) {
  // The file is closed with `source`; the state is reset by the walk.
  const ContainerRow& container = RecogniseContainer(source);
  std::optional<ListingVisitor> listing_visitor;
  std::optional<PositionVisitor> position_visitor;
  if (full) {
    listing_.stats_text = "Image stats: ";
    listing_.completed = false;
    listing_.not_jpeg = container.kind == ContainerKind::kUnknown;
    listing_visitor.emplace(state_, position, listing_);
  } else {
    position_visitor.emplace(state_, position, find_thumbnail_);
  }
  ListingVisitor* listing = full ? &*listing_visitor : nullptr;
  PositionVisitor& visitor =
      full ? static_cast<PositionVisitor&>(*listing) : *position_visitor;
  ContainerFinds finds = container.find_blocks(source);
  ReadFinds(source, state_, finds, position, visitor, listing);
  if (sidecar != nullptr) TakeSidecar(*sidecar, position, listing);
  if (listing) {
    if (position.HasPosition() && !PositionInRange(position)) {
      listing->AddNote(kKindGps, OutOfRangeText(position));
    }
    listing->Finish();
  }
}

std::optional<ThumbnailRange> FindEmbeddedThumbnailIn(ByteSource source) {
  PhotoReader reader('.');
  reader.find_thumbnail_ = true;
  PhotoPosition position;
  try {
    reader.ReadPositionFrom(std::move(source), position);
  } catch (const FileError&) {
    return std::nullopt;
  }
  return position.thumbnail;
}

std::optional<ThumbnailRange> FindEmbeddedThumbnail(const std::string& path) {
  try {
    return FindEmbeddedThumbnailIn(ByteSource::OpenFile(path));
  } catch (const FileError&) {
    return std::nullopt;
  }
}

}  // namespace rideridu
