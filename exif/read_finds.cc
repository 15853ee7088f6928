// What the reader makes of a container front end's finds: the Exif
// directories by the one walk, a video's keys, the file's XMP packet, and an
// XMP sidecar.
#include "exif/read_finds.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/file_error.h"
#include "exif/quicktime_front.h"
#include "exif/value_routines.h"
#include "exif/xmp_reader.h"

namespace rideridu {
namespace {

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
  if (!position.gps_utc) position.gps_utc = xmp.gps_utc_seconds;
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

}  // namespace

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

namespace {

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

// What a read finds when there is no Exif data: a state that points at
// nothing of the last read.
void ResetState(ByteSource& source, ReaderState& state) {
  state.source = &source;
  state.intel_order = false;
  state.tiff_base = 0;
  state.data_begin = state.data_end = 0;
}

}  // namespace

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

}  // namespace rideridu
