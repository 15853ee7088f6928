// libFuzzer target: arbitrary bytes as a photograph. A read may list, show the
// no-Exif notice or throw FileError/ConversionError; anything else (a crash, a
// sanitizer report, another exception, a hang, a runaway allocation) is a bug.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exif/byte_source.h"
#include "base/file_error.h"
#include "exif/photo_position.h"
#include "exif/photo_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // Both decimal separators take their turn, chosen by the input so that a
  // crash replays the same way.
  rideridu::PhotoReader reader(size % 2 == 0 ? '.' : ',');
  rideridu::PhotoPosition position;
  position.ResetForRead();
  try {
    reader.ReadPhotoFrom(rideridu::ByteSource::FromBytes(std::move(bytes)),
                         position);
  } catch (const rideridu::FileError&) {
    return 0;
  } catch (const rideridu::ConversionError&) {
    return 0;
  }
  // A read that returns normally has either listed the photograph or shown the
  // notice; a half-finished listing must have thrown.
  const rideridu::PhotoListing& listing = reader.listing();
  if (listing.exif_found && !listing.completed) std::abort();
  return 0;
}
