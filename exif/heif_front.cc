// HEIF and AVIF: the meta box lists the items (iinf), where their bytes lie
// (iloc, perhaps in idat) and which item describes which (iref). The Exif
// item starts with a 4-byte offset to its TIFF header.
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "exif/box_cursor.h"
#include "exif/container_finds.h"
#include "exif/iso_boxes.h"

namespace rideridu {
namespace {

constexpr size_t kMostItems = 4096;
constexpr size_t kMostExtents = 64;
// An Exif or XMP item put together from several extents is read into memory
// only up to this size.
constexpr int64_t kLargestJoinedItem = 16 * 1024 * 1024;

struct Item {
  uint32_t id = 0;
  std::string type;          // "Exif", "mime", "hvc1", ...
  std::string content_type;  // for "mime" items
};

struct Extent {
  uint64_t offset = 0;
  uint64_t length = 0;
};

struct Location {
  int method = 0;  // 0: file offsets, 1: offsets into idat
  uint64_t base = 0;
  std::vector<Extent> extents;
};

void ReadInfe(ByteSource& source, const Box& box, std::vector<Item>& items) {
  BoxCursor c(source, box.payload, box.end);
  int version = static_cast<int>(c.Read(1));
  c.Skip(3);
  if (version < 2) return;  // no item type before version 2
  Item item;
  item.id = static_cast<uint32_t>(c.Read(version == 2 ? 2 : 4));
  c.Skip(2);  // protection index
  uint64_t type = c.Read(4);
  if (c.failed()) return;
  for (int shift = 24; shift >= 0; shift -= 8) {
    item.type.push_back(static_cast<char>((type >> shift) & 0xFF));
  }
  if (item.type == "mime") {
    c.ReadText(1024);  // item name
    item.content_type = c.ReadText(1024);
  }
  if (items.size() < kMostItems) items.push_back(std::move(item));
}

void ReadIinf(ByteSource& source, const BoxReader& parent, const Box& box,
              std::vector<Item>& items) {
  BoxCursor c(source, box.payload, box.end);
  int version = static_cast<int>(c.Read(1));
  if (c.failed()) return;
  BoxReader children = parent.Children(box, 4 + (version == 0 ? 2 : 4));
  while (std::optional<Box> infe = children.Next()) {
    if (infe->Is("infe")) ReadInfe(source, *infe, items);
  }
}

std::map<uint32_t, Location> ReadIloc(ByteSource& source, const Box& box) {
  std::map<uint32_t, Location> locations;
  BoxCursor c(source, box.payload, box.end);
  int version = static_cast<int>(c.Read(1));
  c.Skip(3);
  if (version > 2) return locations;
  uint64_t sizes = c.Read(2);
  size_t offset_size = (sizes >> 12) & 0xF;
  size_t length_size = (sizes >> 8) & 0xF;
  size_t base_size = (sizes >> 4) & 0xF;
  size_t index_size = version >= 1 ? sizes & 0xF : 0;
  for (size_t n : {offset_size, length_size, base_size, index_size}) {
    if (n != 0 && n != 4 && n != 8) return locations;
  }
  uint64_t count = c.Read(version < 2 ? 2 : 4);
  for (uint64_t i = 0; i < count && i < kMostItems && !c.failed(); ++i) {
    Location location;
    uint32_t id = static_cast<uint32_t>(c.Read(version < 2 ? 2 : 4));
    if (version >= 1) location.method = static_cast<int>(c.Read(2) & 0xF);
    c.Skip(2);  // data reference index
    location.base = c.Read(base_size);
    uint64_t extents = c.Read(2);
    for (uint64_t e = 0; e < extents && !c.failed(); ++e) {
      c.Skip(static_cast<int64_t>(index_size));
      Extent extent;
      extent.offset = c.Read(offset_size);
      extent.length = c.Read(length_size);
      if (location.extents.size() < kMostExtents) {
        location.extents.push_back(extent);
      }
    }
    if (!c.failed()) locations.emplace(id, std::move(location));
  }
  return locations;
}

// cdsc references: item -> the items it describes.
std::multimap<uint32_t, uint32_t> ReadIref(ByteSource& source,
                                           const BoxReader& parent,
                                           const Box& box) {
  std::multimap<uint32_t, uint32_t> describes;
  BoxCursor head(source, box.payload, box.end);
  int version = static_cast<int>(head.Read(1));
  if (head.failed()) return describes;
  size_t id_size = version == 0 ? 2 : 4;
  BoxReader children = parent.Children(box, 4);
  while (std::optional<Box> ref = children.Next()) {
    if (!ref->Is("cdsc")) continue;
    BoxCursor c(source, ref->payload, ref->end);
    uint32_t from = static_cast<uint32_t>(c.Read(id_size));
    uint64_t count = c.Read(2);
    for (uint64_t i = 0; i < count && i < kMostItems && !c.failed(); ++i) {
      uint32_t to = static_cast<uint32_t>(c.Read(id_size));
      if (!c.failed()) describes.emplace(from, to);
    }
  }
  return describes;
}

// The file ranges of an item's extents, each checked to lie in the file (or
// in idat); none when one does not.
std::optional<std::vector<ByteRange>> ItemRanges(const Location& location,
                                                 const std::optional<Box>& idat,
                                                 int64_t file_size) {
  int64_t area_begin = 0;
  int64_t area_end = file_size;
  if (location.method == 1) {
    if (!idat) return std::nullopt;
    area_begin = idat->payload;
    area_end = idat->end;
  } else if (location.method != 0) {
    return std::nullopt;
  }
  std::vector<ByteRange> ranges;
  const uint64_t area = static_cast<uint64_t>(area_end - area_begin);
  for (const Extent& e : location.extents) {
    uint64_t start = location.base + e.offset;
    if (start < location.base || start > area) return std::nullopt;
    uint64_t length = e.length == 0 ? area - start : e.length;
    if (length > area - start) return std::nullopt;
    ranges.push_back({area_begin + static_cast<int64_t>(start),
                      static_cast<int64_t>(length)});
  }
  if (ranges.empty()) return std::nullopt;
  return ranges;
}

std::optional<std::string> JoinRanges(ByteSource& source,
                                      const std::vector<ByteRange>& ranges) {
  int64_t total = 0;
  for (const ByteRange& r : ranges) {
    total += r.length;
    if (total > kLargestJoinedItem) return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<size_t>(total));
  for (const ByteRange& r : ranges) {
    bytes += source.ReadFilled(r.offset, static_cast<size_t>(r.length));
  }
  return bytes;
}

// The item of `wanted` kind that describes the primary item, else the first.
const Item* ChooseItem(const std::vector<Item>& items,
                       const std::multimap<uint32_t, uint32_t>& describes,
                       std::optional<uint32_t> primary, bool exif) {
  const Item* first = nullptr;
  for (const Item& item : items) {
    bool fits = exif ? item.type == "Exif"
                     : item.type == "mime" &&
                           item.content_type == "application/rdf+xml";
    if (!fits) continue;
    if (!first) first = &item;
    if (!primary) continue;
    auto [begin, end] = describes.equal_range(item.id);
    for (auto it = begin; it != end; ++it) {
      if (it->second == *primary) return &item;
    }
  }
  return first;
}

bool IsTiffHeader(std::string_view bytes) {
  return bytes.substr(0, 4) == std::string_view("II*\0", 4) ||
         bytes.substr(0, 4) == std::string_view("MM\0*", 4);
}

// Where the TIFF header stands in an Exif item whose first bytes are `head`:
// after the 4-byte offset and that many bytes (usually "Exif\0\0"). Some
// writers leave the offset out, starting with "Exif\0\0" or the header
// itself, or count it wrong; a header found at one of those places is taken
// instead. `header_at` reads four bytes of the item.
template <typename HeaderAt>
std::optional<uint64_t> TiffStart(const std::string& head, uint64_t length,
                                  HeaderAt header_at) {
  if (length < 8 || head.size() < 8) return std::nullopt;
  const uint64_t skip = (uint64_t{static_cast<uint8_t>(head[0])} << 24) |
                        (uint64_t{static_cast<uint8_t>(head[1])} << 16) |
                        (uint64_t{static_cast<uint8_t>(head[2])} << 8) |
                        uint64_t{static_cast<uint8_t>(head[3])};
  const bool counted = skip <= length - 8;
  if (counted && IsTiffHeader(header_at(4 + skip))) return 4 + skip;
  const std::string_view view(head);
  const std::string_view exif_name("Exif\0\0", 6);
  if (IsTiffHeader(view)) return 0;
  if (view.substr(0, 6) == exif_name && head.size() >= 10 &&
      IsTiffHeader(view.substr(6)))
    return 6;
  if (IsTiffHeader(view.substr(4))) return 4;
  if (view.substr(4, 6) == exif_name && head.size() >= 14 &&
      IsTiffHeader(view.substr(10)))
    return 10;
  if (counted) return 4 + skip;  // as the item says; the walk judges it
  return std::nullopt;
}

// The Exif item's bytes: a 4-byte offset, then (after that many bytes,
// usually "Exif\0\0") the TIFF header.
void TakeExifItem(ByteSource& source, const std::vector<ByteRange>& ranges,
                  ContainerFinds& finds) {
  if (ranges.size() == 1) {
    const ByteRange& r = ranges[0];
    if (r.length < 8) return;
    const std::string head = source.ReadFilled(
        r.offset, static_cast<size_t>(std::min<int64_t>(r.length, 16)));
    std::optional<uint64_t> start =
        TiffStart(head, static_cast<uint64_t>(r.length), [&](uint64_t at) {
          return source.ReadFilled(r.offset + static_cast<int64_t>(at), 4);
        });
    if (!start) return;
    finds.exif = TiffBlock{r.offset + static_cast<int64_t>(*start), r.offset,
                           r.offset + r.length};
    return;
  }
  std::optional<std::string> bytes = JoinRanges(source, ranges);
  if (!bytes) return;
  std::optional<uint64_t> start =
      TiffStart(bytes->substr(0, 16), bytes->size(), [&](uint64_t at) {
        return at < bytes->size() ? bytes->substr(static_cast<size_t>(at), 4)
                                  : std::string();
      });
  if (!start) return;
  finds.exif_bytes = bytes->substr(static_cast<size_t>(*start));
}

}  // namespace

void FindHeifBlocks(ByteSource& source, ContainerFinds& finds) {
  BoxReader top = TopLevelBoxes(source);
  std::optional<Box> meta;
  while (std::optional<Box> box = top.Next()) {
    if (box->Is("meta")) {
      meta = box;
      break;
    }
  }
  if (!meta) {
    if (top.damaged()) finds.notes.push_back("Damaged box structure");
    return;
  }
  BoxReader children = top.Children(*meta, 4);
  std::optional<uint32_t> primary;
  std::vector<Item> items;
  std::map<uint32_t, Location> locations;
  std::optional<Box> idat;
  std::multimap<uint32_t, uint32_t> describes;
  while (std::optional<Box> box = children.Next()) {
    if (box->Is("pitm")) {
      BoxCursor c(source, box->payload, box->end);
      int version = static_cast<int>(c.Read(1));
      c.Skip(3);
      uint32_t id = static_cast<uint32_t>(c.Read(version == 0 ? 2 : 4));
      if (!c.failed()) primary = id;
    } else if (box->Is("iinf")) {
      ReadIinf(source, children, *box, items);
    } else if (box->Is("iloc")) {
      locations = ReadIloc(source, *box);
    } else if (box->Is("idat")) {
      idat = box;
    } else if (box->Is("iref")) {
      describes = ReadIref(source, children, *box);
    }
  }
  if (children.damaged()) finds.notes.push_back("Damaged meta box");
  for (bool exif : {true, false}) {
    const Item* item = ChooseItem(items, describes, primary, exif);
    if (!item) continue;
    auto location = locations.find(item->id);
    if (location == locations.end()) continue;
    auto ranges = ItemRanges(location->second, idat, source.size());
    if (!ranges) continue;
    if (exif) {
      TakeExifItem(source, *ranges, finds);
    } else if (ranges->size() == 1) {
      finds.xmp = (*ranges)[0];
    } else {
      finds.xmp_bytes = JoinRanges(source, *ranges);
    }
  }
}

}  // namespace rideridu
