// libFuzzer target: the position read of a sweep must give exactly what the
// full read gives (the numbers, the texts and the error), for any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exif/byte_source.h"
#include "base/file_error.h"
#include "exif/photo_position.h"
#include "exif/photo_reader.h"

namespace {

struct Result {
  rideridu::PhotoPosition position;
  std::string error;  // empty when the read raised nothing
};

// Makes a new reader for each call, so the full read and the sweep share no reader state. The two
// expected exceptions become text that can be compared; any other exception leaves this function
// and counts as a finding.
Result Read(const std::string& bytes, bool full) {
  rideridu::PhotoReader reader('.');
  Result result;
  try {
    if (full) {
      reader.ReadPhotoFrom(rideridu::ByteSource::FromBytes(bytes),
                           result.position);
    } else {
      reader.ReadPositionFrom(rideridu::ByteSource::FromBytes(bytes),
                              result.position);
    }
  } catch (const rideridu::FileError& e) {
    // The prefix keeps the two exception types apart even when their messages are equal.
    result.error = std::string("file: ") + e.what();
  } catch (const rideridu::ConversionError& e) {
    result.error = std::string("conversion: ") + e.what();
  }
  return result;
}

// Optional fields are equal when both are empty or both hold the same value. The thumbnail is
// compared by hand: has_value() must agree first, so testing only `a` before dereferencing both is
// enough.
bool Same(const rideridu::PhotoPosition& a, const rideridu::PhotoPosition& b) {
  return a.latitude_microdegrees == b.latitude_microdegrees &&
         a.longitude_microdegrees == b.longitude_microdegrees &&
         a.altitude_centimetres == b.altitude_centimetres && a.time == b.time &&
         a.camera == b.camera && a.datetime == b.datetime &&
         a.offset == b.offset && a.format == b.format &&
         a.position_source == b.position_source && a.gps_utc == b.gps_utc &&
         a.thumbnail.has_value() == b.thumbnail.has_value() &&
         (!a.thumbnail || (a.thumbnail->offset == b.thumbnail->offset &&
                           a.thumbnail->length == b.thumbnail->length));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const Result full = Read(bytes, true);
  const Result sweep = Read(bytes, false);
  // Positions are compared even when both reads threw, so whatever each had filled in before the
  // error must match as well.
  if (full.error != sweep.error || !Same(full.position, sweep.position)) {
    std::abort();
  }
  return 0;
}
