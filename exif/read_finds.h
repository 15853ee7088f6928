// What the reader makes of a container front end's finds, and of an XMP
// sidecar read with its photograph.
#pragma once

#include <filesystem>

#include "exif/byte_source.h"
#include "exif/container_finds.h"
#include "exif/photo_position.h"
#include "exif/read_visitors.h"
#include "exif/reader_state.h"

namespace rideridu {

// Reads what the container's front end found: the Exif directories by the one
// walk (through `visitor`), then the video keys, the notes and, when no
// position was found yet, the file's XMP packet. `listing` is the visitor
// itself in a full read and null in a position read, which builds no listing
// text. Throws as WalkTiff does.
void ReadFinds(ByteSource& source, ReaderState& state, ContainerFinds& finds,
               PhotoPosition& position, PositionVisitor& visitor,
               ListingVisitor* listing);

// The sidecar's position wins over the file's own; the listing shows both and
// says which one is used. A sidecar that cannot be read is a note only.
void TakeSidecar(const std::filesystem::path& path, PhotoPosition& position,
                 ListingVisitor* listing);

}  // namespace rideridu
