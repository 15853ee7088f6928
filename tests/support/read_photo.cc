// Test reads of built photographs.
#include "tests/support/read_photo.h"

#include "exif/byte_source.h"
#include "base/file_error.h"
#include "exif/photo_reader.h"
#include "sweep/position_text.h"

namespace rideridu::testing {

// Runs a photo reader over bytes held in memory and gathers listing, position and error text in
// one outcome that tests can inspect. Both public read functions go through one helper and differ
// in whether the listing is asked for. The remaining functions turn an outcome's position into
// text.
std::vector<std::string> ReadOutcome::Lines() const {
  std::vector<std::string> texts;
  for (const ListingLine& line : listing.lines) texts.push_back(line.text);
  return texts;
}

std::vector<std::string> ReadOutcome::Lines(int kind) const {
  std::vector<std::string> texts;
  for (const ListingLine& line : listing.lines) {
    if (line.kind == kind) texts.push_back(line.text);
  }
  return texts;
}

namespace {

ReadOutcome Read(const std::string& bytes, char decimal_separator,
                 bool with_listing) {
  PhotoReader reader(decimal_separator);
  ReadOutcome outcome;
  outcome.position.ResetForRead();
  try {
    if (with_listing) {
      reader.ReadPhotoFrom(ByteSource::FromBytes(bytes), outcome.position);
    } else {
      reader.ReadPositionFrom(ByteSource::FromBytes(bytes), outcome.position);
    }
  } catch (const FileError& e) {
    // The error is kept as text, so a test sees a failed read as an outcome and not as an
    // exception.
    outcome.error = e.what();
  } catch (const ConversionError& e) {
    outcome.error = e.what();
  }
  // Taken after the handlers, so a read that failed still hands over what the reader's listing
  // holds by then.
  outcome.listing = reader.listing();
  return outcome;
}

}  // namespace

ReadOutcome ReadBytes(const std::string& bytes, char decimal_separator) {
  return Read(bytes, decimal_separator, true);
}

ReadOutcome ReadPositionOfBytes(const std::string& bytes) {
  return Read(bytes, '.', false);
}

std::string LatitudeOf(const PhotoPosition& position) {
  // Tests whether a value is present, not its size, so a latitude of 0 still gives text.
  return position.latitude_microdegrees
             ? MicrodegreesText(*position.latitude_microdegrees)
             : "";
}

std::string LongitudeOf(const PhotoPosition& position) {
  return position.longitude_microdegrees
             ? MicrodegreesText(*position.longitude_microdegrees)
             : "";
}

std::string AltitudeOf(const PhotoPosition& position) {
  return AltitudeText(position).value_or(kNoAltitudeText);
}

}  // namespace rideridu::testing
