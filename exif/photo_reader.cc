// The directory walks of one photograph and the listing they build.
#include "exif/photo_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "exif/errors.h"
#include "exif/gps_decoder.h"
#include "exif/number_format.h"
#include "exif/tag_decoder.h"
#include "exif/value_routines.h"

namespace rideridu {
namespace {

constexpr uint8_t kMarkerSos = 0xDA;
constexpr uint8_t kMarkerEoi = 0xD9;
constexpr uint8_t kMarkerApp0 = 0xE0;
constexpr uint8_t kMarkerApp1 = 0xE1;

// Where the Exif segment was found.
struct ExifSegment {
  int64_t after_marker = 0;  // file position of the segment's length field
  int64_t end = 0;  // file position of the first byte after the segment
};

uint16_t BigEndian16(const std::string& b, size_t at) {
  return static_cast<uint16_t>((static_cast<uint8_t>(b[at]) << 8) |
                               static_cast<uint8_t>(b[at + 1]));
}

// Walks the marker segments from byte 2:
//   FF xx, 2-byte big-endian length (counting itself), payload ...
// skipping each until the APP1 whose payload starts "Exif\0\0". SOS, EOI, a
// byte that is no marker or the end of the file mean there is no Exif segment.
std::optional<ExifSegment> FindExifSegment(ByteSource& source,
                                           bool* jfif_first) {
  *jfif_first = false;
  int64_t pos = 2;
  bool first = true;
  while (pos + 2 <= source.size()) {
    std::string marker = source.ReadFilled(pos, 2);
    if (static_cast<uint8_t>(marker[0]) != 0xFF) return std::nullopt;
    uint8_t code = static_cast<uint8_t>(marker[1]);
    if (code == 0xFF) {  // fill byte before a marker
      ++pos;
      continue;
    }
    if (code == kMarkerSos || code == kMarkerEoi) return std::nullopt;
    if (code == 0x01 ||
        (code >= 0xD0 && code <= 0xD8)) {  // markers without a length
      pos += 2;
      continue;
    }
    if (pos + 4 > source.size()) return std::nullopt;
    std::string head = source.ReadFilled(pos + 2, 8);
    int64_t length = BigEndian16(head, 0);
    if (length < 2) return std::nullopt;
    if (first && code == kMarkerApp0 &&
        head.compare(2, 5, std::string("JFIF\0", 5)) == 0) {
      *jfif_first = true;
    }
    first = false;
    if (code == kMarkerApp1 && length >= 8 &&
        head.compare(2, 6, std::string("Exif\0\0", 6)) == 0) {
      return ExifSegment{pos + 2, pos + 2 + length};
    }
    pos += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

PhotoReader::PhotoReader(char decimal_separator) {
  state_.decimal_separator = decimal_separator;
}

PhotoReader::PhotoReader() : PhotoReader(LocaleDecimalSeparator()) {}

void PhotoReader::ReadPhoto(const std::string& file_name,
                            PhotoPosition& position) {
  ByteSource source = ByteSource::OpenFile(file_name);
  Read(source, position);
}

void PhotoReader::ReadPhotoFrom(ByteSource source, PhotoPosition& position) {
  Read(source, position);
}

void PhotoReader::AddLine(int kind, const std::string& text) {
  listing_.lines.push_back({kind, std::string(UpToNul(text))});
}

std::string PhotoReader::ReadField(size_t n) {
  std::array<uint8_t, 4> bytes{};
  state_.source->ReadExact(bytes.data(), n);
  return HexText(bytes.data(), n, state_.intel_order);
}

PhotoReader::DirectoryEntry PhotoReader::ReadEntry() {
  DirectoryEntry e;
  e.tag = ReadField(2);
  e.type = ReadField(2);
  e.count = ReadField(4);
  e.value = ReadField(4);
  current_tag_hex_ = e.tag;
  return e;
}

// A Panasonic maker note: "Panasonic\0\0\0", then a directory whose offsets
// count from the TIFF header. Only the four location names are listed.
void PhotoReader::ReadPanasonicMakerNote(int64_t position) {
  ByteSource& source = *state_.source;
  if (source.ReadFilled(position, 12).compare(0, 9, "Panasonic") != 0) return;
  source.Seek(position + 12);
  current_tag_hex_ = ReadField(2);
  int32_t count = HexToInt(current_tag_hex_);
  for (int32_t i = 0; i < count; ++i) {
    DirectoryEntry e = ReadEntry();
    const char* caption = nullptr;
    switch (HexToInt(e.tag)) {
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
        continue;
    }
    int64_t length = std::clamp<int64_t>(HexToInt(e.count), 0, 255);
    std::string text =
        length <= 4
            ? source.ReadFilled(source.position() - 4,
                                static_cast<size_t>(length))
            : source.ReadFilled(state_.OffsetToPosition(HexToInt(e.value)),
                                static_cast<size_t>(length));
    AddLine(kKindMakerNote, std::string(caption) + " " + text);
  }
}

void PhotoReader::ListNoExif() {
  listing_.list_height = kNoExifListHeight;
  listing_.exif_found = false;
  for (const char* line :
       {"This photograph appears to have been",
        "post-processed by software that has", "removed its Exif data", " ",
        "No Exif data was found!"}) {
    AddLine(kKindNotice, line);
  }
}

void PhotoReader::Read(ByteSource& source, PhotoPosition& position) {
  // The file is the caller's (closed with `source`); the state is reset here.
  state_.source = &source;
  state_.position = &position;
  state_.intel_order = false;
  state_.tiff_base = 0;
  state_.signs = PositionSigns{};
  listing_.stats_text = "Image stats: ";
  listing_.completed = false;
  bool gps_present = false;
  bool maker_note_present = false;
  int64_t gps_position = 0;
  int64_t maker_note_position = 0;

  bool jfif_first = false;
  std::optional<ExifSegment> segment = FindExifSegment(source, &jfif_first);
  if (jfif_first) listing_.stats_text += "JFIF  ..  ";
  listing_.lines.clear();
  if (!segment) {
    ListNoExif();
    return;
  }
  current_tag_hex_ = "FFE1";

  // Segment payload: "Exif\0\0", then the TIFF header: byte order "II" or "MM",
  // version (2 bytes), IFD0 offset (4 bytes) counted from the header.
  int64_t p = segment->after_marker;
  source.Seek(p + 8);
  current_tag_hex_ = ReadField(2);
  state_.tiff_base = p + 9;
  if (current_tag_hex_ == "4949") {
    state_.intel_order = true;
    listing_.stats_text += "Intel  ..  ";
  } else if (current_tag_hex_ == "4D4D") {
    listing_.stats_text += "Motorola  ..  ";
  }
  source.Seek(source.position() + 2);
  current_tag_hex_ = ReadField(4);
  int32_t ifd0_offset = HexToInt(current_tag_hex_);
  // IFD0 must lie inside the segment, its entry count included.
  int64_t tiff_length = segment->end - (p + 8);
  if (ifd0_offset < 0 || int64_t{ifd0_offset} + 2 > tiff_length) {
    ListNoExif();
    return;
  }
  listing_.exif_found = true;
  listing_.stats_text +=
      "Data block offset=" + std::to_string(ifd0_offset) + "  ..  ";

  // IFD0: entries up to the Exif pointer are decoded and listed; the GPS
  // pointer is found wherever it stands. Neither pointer is listed.
  source.Seek(state_.OffsetToPosition(ifd0_offset));
  current_tag_hex_ = ReadField(2);
  int32_t count = HexToInt(current_tag_hex_);
  bool exif_pointer_found = false;
  int64_t exif_position = 0;
  for (int32_t i = 0; i < count && !(exif_pointer_found && gps_present); ++i) {
    DirectoryEntry e = ReadEntry();
    bool is_gps_pointer = e.tag == "8825";
    if (exif_pointer_found && !is_gps_pointer) continue;
    tag_caption_ = DecodeTag(state_, e.tag, e.type, e.count, e.value);
    if (e.tag == "8769") {
      exif_pointer_found = true;
      exif_position = state_.OffsetToPosition(HexToInt(e.value));
    } else if (is_gps_pointer) {
      gps_present = true;
      gps_position = state_.OffsetToPosition(HexToInt(e.value));
      listing_.stats_text += "GPS  ..  ";
    } else {
      AddLine(kKindPrimary, tag_caption_ + " " + state_.tag_value_text);
    }
  }

  // The Exif sub-directory is decoded for its effects on the position texts.
  if (exif_pointer_found) {
    source.Seek(exif_position);
    current_tag_hex_ = ReadField(2);
    count = HexToInt(current_tag_hex_);
    for (int32_t i = 0; i < count; ++i) {
      DirectoryEntry e = ReadEntry();
      tag_caption_ = DecodeTag(state_, e.tag, e.type, e.count, e.value);
      if (e.tag == "927C") {
        maker_note_position = state_.OffsetToPosition(HexToInt(e.value));
        maker_note_present = maker_note_position > 0;
      }
    }
  }

  // The GPS walk ends at the first entry of type 0 or with a count above 7.
  if (gps_present) {
    source.Seek(gps_position);
    current_tag_hex_ = ReadField(2);
    count = HexToInt(current_tag_hex_);
    for (int32_t i = 0; i < count; ++i) {
      DirectoryEntry e = ReadEntry();
      if (HexToInt(e.type) < 1 || HexToInt(e.count) > 7) break;
      tag_caption_ = DecodeGpsTag(state_, e.tag, e.type, e.count, e.value);
      AddLine(kKindGps, tag_caption_ + " " + state_.tag_value_text);
    }
  }

  if (maker_note_present) ReadPanasonicMakerNote(maker_note_position);

  int line_count = static_cast<int>(listing_.lines.size()) + 1;
  listing_.list_height = kListItemHeight * line_count;
  listing_.stats_text += "Total tags found=" + std::to_string(line_count);
  listing_.completed = true;
}

}  // namespace rideridu
