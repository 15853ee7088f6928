// The read of one file: its container chosen by the first bytes, its front
// end's finds read with the visitor the read asks for, the sidecar last.
#include "exif/photo_reader.h"

#include <optional>
#include <string>
#include <utility>

#include "base/file_error.h"
#include "exif/container_finds.h"
#include "exif/container_registry.h"
#include "exif/number_format.h"
#include "exif/read_finds.h"
#include "exif/read_visitors.h"
#include "exif/xmp_reader.h"

namespace rideridu {
namespace {

// "GPS Position out of range: 213.640000°, 9.110333°": a latitude lies within
// ±90°, a longitude within ±180°.
std::string OutOfRangeText(const PhotoPosition& position) {
  // Both coordinates are dereferenced unchecked, so the caller must have tested HasPosition. The
  // literal is split after each escape because a hex escape would otherwise take the digits 90 or
  // 180 as part of itself.
  return "GPS Position out of range: " +
         MicrodegreesListingText(*position.latitude_microdegrees) + ", " +
         MicrodegreesListingText(*position.longitude_microdegrees) +
         " (latitude within \xB1"
         "90\xB0, longitude within \xB1"
         "180\xB0)";
}

}  // namespace

PhotoReader::PhotoReader(char decimal_separator) {
  state_.decimal_separator = decimal_separator;
}

PhotoReader::PhotoReader() : PhotoReader(LocaleDecimalSeparator()) {}

void PhotoReader::ReadPhoto(const std::string& file_name,
                            PhotoPosition& position,
                            const std::filesystem::path* sidecar) {
  // Opening comes before Read touches listing_, so if it throws, the listing of the previous full
  // read stays whole.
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
    // completed is cleared before the walk, so a read that ends in an exception leaves it false.
    listing_.stats_text = "Image stats: ";
    listing_.completed = false;
    listing_.not_jpeg = container.kind == ContainerKind::kUnknown;
    listing_visitor.emplace(state_, position, listing_);
  } else {
    position_visitor.emplace(state_, position, find_thumbnail_);
  }
  // One reference serves both kinds of read because ListingVisitor is a PositionVisitor; a null
  // `listing` marks the position-only read. Both point into the optionals above, which must
  // therefore outlive every call below.
  ListingVisitor* listing = full ? &*listing_visitor : nullptr;
  PositionVisitor& visitor =
      full ? static_cast<PositionVisitor&>(*listing) : *position_visitor;
  ContainerFinds finds = container.find_blocks(source);
  ReadFinds(source, state_, finds, position, visitor, listing);
  // The sidecar follows the file's own finds so that its position can replace theirs, and precedes
  // the range check so that the note judges the final position.
  if (sidecar != nullptr) TakeSidecar(*sidecar, position, listing);
  if (listing) {
    if (position.HasPosition() && !PositionInRange(position)) {
      listing->AddNote(kKindGps, OutOfRangeText(position));
    }
    listing->Finish();
  }
}

std::optional<ThumbnailRange> FindEmbeddedThumbnailIn(ByteSource source) {
  // The separator is of no consequence here, as a position read builds no listing. find_thumbnail_
  // must be set before the read, since Read hands it to the visitor. A FileError gives none, even
  // if a thumbnail had already been found.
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
  // This second try is needed for OpenFile, which runs before the called function's own try
  // begins.
  try {
    return FindEmbeddedThumbnailIn(ByteSource::OpenFile(path));
  } catch (const FileError&) {
    return std::nullopt;
  }
}

}  // namespace rideridu
