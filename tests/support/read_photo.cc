// Test reads of built photographs.
#include "tests/support/read_photo.h"

#include "exif/byte_source.h"
#include "exif/errors.h"
#include "exif/photo_reader.h"

namespace rideridu::testing {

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

ReadOutcome ReadBytes(const std::string& bytes, char decimal_separator) {
  PhotoReader reader(decimal_separator);
  ReadOutcome outcome;
  outcome.position.ResetForRead();
  try {
    reader.ReadPhotoFrom(ByteSource::FromBytes(bytes), outcome.position);
  } catch (const FileError& e) {
    outcome.error = e.what();
  } catch (const ConversionError& e) {
    outcome.error = e.what();
  }
  outcome.listing = reader.listing();
  return outcome;
}

}  // namespace rideridu::testing
