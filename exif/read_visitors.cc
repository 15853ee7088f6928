// The listing's lines and summary as the directory walk hands on its entries.
#include "exif/read_visitors.h"

#include <algorithm>
#include <array>

#include "exif/value_routines.h"

namespace rideridu {

// Runs in both kinds of read, as the listing visitor calls it before adding its own lines. signs_
// is a member because the GPS values arrive as separate entries, one per call.
void PositionVisitor::OnEntry(const WalkedEntry& walked) {
  const IfdEntry& e = walked.entry;
  switch (walked.directory) {
    case EntryDirectory::kIfd0:
    case EntryDirectory::kIfd0Later:
    case EntryDirectory::kExif:
      ApplyTagToPosition(state_, e, position_);
      break;
    case EntryDirectory::kGps:
      ApplyGpsToPosition(state_, e, signs_, position_);
      break;
    case EntryDirectory::kGpsLater:
      ApplyGpsStampToPosition(state_, e, signs_, position_);
      break;
    case EntryDirectory::kMakerNote:
      break;  // the position never depends on it
  }
}

// Only the range is kept, no bytes are copied. ReadFinds drops it again when the Exif data came
// from decoded bytes, whose offsets are not the file's.
void PositionVisitor::OnThumbnail(int64_t position, int64_t length) {
  position_.thumbnail = ThumbnailRange{static_cast<uint64_t>(position),
                                       static_cast<uint64_t>(length)};
}

void ListingVisitor::OnStart(bool jfif_first) {
  if (jfif_first) listing_.stats_text += "JFIF  ..  ";
  // The lines start afresh but stats_text is only appended to, and the note and tag counters carry
  // on, so a visitor serves one read.
  listing_.lines.clear();
}

void ListingVisitor::OnNoExif() {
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
    // Finish subtracts this number, since the notice goes in through plain AddLine and is counted
    // neither as notes nor as extra tags.
    notice_lines_ = static_cast<int>(kNotJpeg.size());
  } else {
    for (const char* line : kRemoved) AddLine(kKindNotice, line);
    notice_lines_ = static_cast<int>(kRemoved.size());
  }
}

void ListingVisitor::OnByteOrder(char order) {
  if (order == 'I') listing_.stats_text += "Intel  ..  ";
  if (order == 'M') listing_.stats_text += "Motorola  ..  ";
}

void ListingVisitor::OnIfd0(uint32_t offset) {
  listing_.exif_found = true;
  listing_.stats_text +=
      "Data block offset=" + std::to_string(offset) + "  ..  ";
}

void ListingVisitor::OnEntry(const WalkedEntry& walked) {
  // The position must see entries that get no line too: the creation date in the Exif
  // sub-directory reaches the record here, then falls to the default case below.
  PositionVisitor::OnEntry(walked);
  switch (walked.directory) {
    case EntryDirectory::kIfd0:
      AddLine(kKindPrimary, DecodeTag(state_, walked.entry));
      break;
    case EntryDirectory::kGps:
      AddLine(kKindGps, DecodeGpsTag(state_, walked.entry));
      break;
    case EntryDirectory::kMakerNote:
      AddMakerNoteLine(walked.entry);
      break;
    default:
      break;
  }
}

// Only the four location names of a Panasonic maker note are listed.
void ListingVisitor::AddMakerNoteLine(const IfdEntry& e) {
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
  // Up to four bytes sit in the entry's field itself; with a longer text the field holds an
  // offset. A count of 3 is read in place, a count of 64 from the file.
  if (length <= 4) {
    text.assign(reinterpret_cast<const char*>(e.field.data()),
                static_cast<size_t>(length));
  } else {
    int64_t position = state_.OffsetToPosition(e.FieldNumber());
    // A text reaching outside the Exif data is not read, and the line then shows the caption
    // alone.
    if (state_.Inside(position, length)) {
      text = state_.source->ReadFilled(position, static_cast<size_t>(length));
    }
  }
  AddLine(kKindMakerNote, std::string(caption) + " " + text);
}

void ListingVisitor::Finish() {
  // With only the no-Exif notice in the list, the height set in OnNoExif stays and no total is
  // written.
  if (!walk_ended_ && extra_tags_ == 0 && notes_ == 0) return;
  // The one added here goes into both results: 20 lines, 2 of them notes, after a completed walk
  // give a height of 21 items and a total of 19.
  int line_count = static_cast<int>(listing_.lines.size()) + 1;
  int tag_count = line_count - notes_;
  if (!walk_ended_) tag_count -= notice_lines_;
  listing_.list_height = kListItemHeight * line_count;
  listing_.stats_text += "Total tags found=" + std::to_string(tag_count);
  listing_.completed = true;
}

// Touches no counter; AddValueLine and AddNote do that themselves. Text is cut at its first NUL,
// so padding is not listed.
void ListingVisitor::AddLine(int kind, const std::string& text) {
  listing_.lines.push_back({kind, std::string(UpToNul(text))});
}

}  // namespace rideridu
