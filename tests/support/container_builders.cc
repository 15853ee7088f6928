// Container builders for the reader's front-end tests and fuzz seeds.
#include "tests/support/container_builders.h"

#include <zlib.h>

#include <stdexcept>

#include "tests/support/exif_builder.h"

namespace rideridu::testing {
namespace {

// Builds small photo and movie files in memory around a TIFF block, a location text or an XMP
// packet, with filler bytes where image data would be. Boxes and chunks state their own size, so
// the builders work from the inside out: the payload is finished first, then IsoBox, FullBox or
// PngChunk wraps it. BuildHeif also has to know where its data lands in the file and therefore
// lays itself out twice. ContainerPhotos runs the builders over one position and camera in many
// variants, and labels each result with its format and the source of its metadata.
std::string LittleEndian32(uint32_t value) {
  std::string out;
  // Least significant byte first, as RIFF sizes need: 21 becomes 15 00 00 00.
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>(value >> (8 * i)));
  return out;
}

std::string Crc(std::string_view type_and_data) {
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type_and_data.data()),
                    static_cast<uInt>(type_and_data.size()));
  return BigEndian(crc, 4);
}

std::string PngChunk(std::string_view type, std::string_view data) {
  // A PNG chunk's checksum covers the type and the data, while its length counts the data alone,
  // so the two are joined only for the checksum.
  std::string body = std::string(type) + std::string(data);
  return BigEndian(data.size(), 4) + body + Crc(body);
}

std::string Deflate(const std::string& text) {
  // compressBound gives the worst case. compress then sets `size` to the bytes really written, and
  // the string is cut to that; without the cut, zeros would trail the stream.
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  if (compress(reinterpret_cast<Bytef*>(out.data()), &size,
               reinterpret_cast<const Bytef*>(text.data()),
               static_cast<uLong>(text.size())) != Z_OK) {
    throw std::runtime_error("compress failed");
  }
  out.resize(size);
  return out;
}

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A line holds 36 bytes, or 72 digits. The break comes before each line, the first included,
    // so text placed in front of the result, such as the byte count in BuildPng, gets its line end
    // from here.
    if (i % 36 == 0) out += "\n";
    out.push_back(kDigits[static_cast<uint8_t>(bytes[i]) >> 4]);
    out.push_back(kDigits[static_cast<uint8_t>(bytes[i]) & 0xF]);
  }
  return out + "\n";
}

// A width of zero leaves the field out altogether, which an iloc box allows for its offsets,
// lengths and base offsets.
std::string Sized(uint64_t value, int bytes) {
  return bytes == 0 ? std::string() : BigEndian(value, bytes);
}

}  // namespace

// Most significant byte first. Bits that do not fit are dropped, so 0x12345 in two bytes gives 23
// 45; the caller has to choose a sufficient width.
std::string BigEndian(uint64_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) {
    out.push_back(static_cast<char>(value >> (8 * i)));
  }
  return out;
}

// The size counts the box's own header: 8 bytes, or 16 in the large form, where a 32-bit size of 1
// says that a 64-bit size follows the type. `type` must be four bytes long but need not be text;
// BuildMovie passes a number.
std::string IsoBox(std::string_view type, std::string_view payload,
                   bool large) {
  if (large) {
    return BigEndian(1, 4) + std::string(type) +
           BigEndian(16 + payload.size(), 8) + std::string(payload);
  }
  return BigEndian(8 + payload.size(), 4) + std::string(type) +
         std::string(payload);
}

// Puts one version byte and three zero bytes of flags before the payload.
std::string FullBox(std::string_view type, int version,
                    std::string_view payload) {
  return IsoBox(type, BigEndian(static_cast<uint64_t>(version), 1) +
                          std::string(3, '\0') + std::string(payload));
}

std::string BuildHeif(const std::string& tiff, const HeifOptions& o) {
  // An Exif item starts with a four-byte count of the bytes between that field and the TIFF block:
  // 6 for the prefix "Exif\0\0", 0 for none. A given `exif_item_head` replaces both count and
  // prefix, so that malformed items can be built.
  const std::string exif_item =
      o.exif_item_head
          ? *o.exif_item_head + tiff
          : BigEndian(o.exif_prefix.size(), 4) + o.exif_prefix + tiff;
  const std::string ftyp =
      IsoBox("ftyp", o.major_brand + BigEndian(0, 4) + "mif1" + o.major_brand);
  // No item points into this box. Its 56 bytes only move the real data along, so a wrong offset
  // lands in filler.
  const std::string media = IsoBox("mdat", std::string(48, '\x55'));

  // Item 1: the image; item 2: Exif; item 3: XMP.
  auto infe = [](uint32_t id, std::string_view type, std::string_view mime) {
    // A version 2 entry has a 16-bit id, a zero protection index, the type and an empty name,
    // which is just its NUL. Only a "mime" entry goes on with a content type.
    std::string payload = BigEndian(id, 2) + BigEndian(0, 2) +
                          std::string(type) + std::string("\0", 1);
    if (type == "mime") payload += std::string(mime) + std::string("\0", 1);
    return FullBox("infe", 2, payload);
  };
  std::string entries = infe(1, "hvc1", "");
  // Must keep step with the entries appended, as the iinf box states it ahead of them. Item 1 is
  // listed here but gets no place in the iloc box.
  uint16_t count = 1;
  if (o.exif_item) {
    entries += infe(2, "Exif", "");
    ++count;
  }
  if (o.xmp) {
    entries += infe(3, "mime", "application/rdf+xml");
    ++count;
  }
  const std::string iinf = FullBox("iinf", 0, BigEndian(count, 2) + entries);
  const std::string pitm = FullBox("pitm", 0, BigEndian(1, 2));
  std::string iref;
  if (o.exif_describes_primary && o.exif_item) {
    // The reference reads from item 2, one target, item 1: the Exif describes the primary image.
    iref = FullBox(
        "iref", 0,
        IsoBox("cdsc", BigEndian(2, 2) + BigEndian(1, 2) + BigEndian(1, 2)));
  }
  const std::string hdlr =
      FullBox("hdlr", 0, BigEndian(0, 4) + "pict" + std::string(13, '\0'));

  // The iloc is laid out twice: its size does not depend on the offsets, so
  // the second pass knows where the data lands.
  auto build = [&](int64_t data_start) {
    std::string items;
    uint32_t item_count = 0;
    auto add_item = [&](uint32_t id, const std::string& bytes, int64_t at,
                        int extents) {
      ++item_count;
      // Item ids, and the item count further down, widen from two to four bytes at version 2. The
      // next field, which says whether offsets count from the file or from idat, exists only from
      // version 1 on.
      items += Sized(id, o.iloc_version < 2 ? 2 : 4);
      if (o.iloc_version >= 1) items += BigEndian(o.in_idat ? 1 : 0, 2);
      items += BigEndian(0, 2);  // data reference
      items += Sized(0, o.base_offset_size);
      items += BigEndian(static_cast<uint64_t>(extents), 2);
      size_t done = 0;
      for (int e = 0; e < extents; ++e) {
        // The last extent takes what the division leaves over: 100 bytes in three extents are 33,
        // 33 and 34.
        size_t length =
            e + 1 == extents ? bytes.size() - done : bytes.size() / extents;
        items += Sized(static_cast<uint64_t>(at) + done, o.offset_size);
        items += Sized(length, o.length_size);
        done += length;
      }
    };
    std::string data;
    if (o.exif_item) {
      add_item(2, exif_item, data_start, o.extents);
      data += exif_item;
    }
    if (o.xmp) {
      // The offset is taken before the XMP is appended, so it points just past the Exif bytes, or
      // at the start when there are none.
      add_item(3, *o.xmp, data_start + static_cast<int64_t>(data.size()), 1);
      data += *o.xmp;
    }
    // The three field widths are packed four bits each: 8, 8 and 4 give 0x8840. They must match
    // the widths add_item used, or a reader would misread every entry after them.
    std::string iloc =
        FullBox("iloc", o.iloc_version,
                BigEndian(static_cast<uint64_t>((o.offset_size << 12) |
                                                (o.length_size << 8) |
                                                (o.base_offset_size << 4)),
                          2) +
                    Sized(item_count, o.iloc_version < 2 ? 2 : 4) + items);
    return std::make_pair(iloc, data);
  };
  auto layout = [&](int64_t data_start) {
    auto [iloc, data] = build(data_start);
    std::string children = hdlr + pitm + iinf + iloc + iref;
    // The same item data goes either inside meta, as idat, or into an mdat box of its own, never
    // into both.
    if (o.in_idat) children += IsoBox("idat", data);
    std::string meta = FullBox("meta", 0, children);
    std::string tail = o.in_idat ? "" : IsoBox("mdat", data);
    return std::make_pair(meta, tail);
  };
  // Where the item data starts: in idat, offsets count from idat's payload.
  auto [meta0, tail0] = layout(0);
  int64_t data_start = 0;
  if (o.in_idat) {
    data_start = 0;
  } else if (o.meta_after_mdat) {
    // The data sits in the last mdat, behind its 8-byte header. With meta in front, in the branch
    // below, the size of meta counts too; the first pass supplies it, and the filled-in offsets
    // leave it unchanged.
    data_start = static_cast<int64_t>(ftyp.size() + media.size() + 8);
  } else {
    data_start =
        static_cast<int64_t>(ftyp.size() + meta0.size() + media.size() + 8);
  }
  auto [meta, tail] = layout(data_start);
  if (o.meta_after_mdat) return ftyp + media + tail + meta;
  return ftyp + meta + media + tail;
}

std::string BuildCr3(const std::string& cmt1, const std::string& cmt2,
                     const std::string& cmt4) {
  static const char kCanonUuid[] =
      "\x85\xC0\xB6\x87\x82\x0F\x11\xE0\x81\x11\xF4\xCE\x46\x2B\x6A\x48";
  // A uuid box begins with a 16-byte identifier. The explicit length also keeps the literal's
  // closing NUL out, which would shift the boxes behind it.
  std::string canon = std::string(kCanonUuid, 16) + IsoBox("CMT1", cmt1) +
                      IsoBox("CMT2", cmt2) + IsoBox("CMT4", cmt4);
  std::string moov = IsoBox("moov", IsoBox("uuid", canon));
  return IsoBox("ftyp", "crx " + BigEndian(1, 4) + "crx isom") + moov +
         IsoBox("mdat", std::string(32, '\x11'));
}

std::string BuildMovie(const MovieOptions& o) {
  // Creation and modification time, 600 units a second, no duration, then 80 zero bytes for the
  // remaining fields of a version 0 header. The times count seconds from the start of 1904.
  std::string mvhd =
      FullBox("mvhd", 0,
              BigEndian(o.movie_created, 4) + BigEndian(o.movie_created, 4) +
                  BigEndian(600, 4) + BigEndian(0, 4) + std::string(80, '\0'));
  std::string moov_children = mvhd;
  std::vector<std::pair<std::string, std::string>> keys;
  if (o.key_location) {
    keys.emplace_back("com.apple.quicktime.location.ISO6709", *o.key_location);
  }
  if (o.model) keys.emplace_back("com.apple.quicktime.model", *o.model);
  if (o.creation_date) {
    keys.emplace_back("com.apple.quicktime.creationdate", *o.creation_date);
  }
  if (!keys.empty()) {
    std::string key_list;
    std::string values;
    uint32_t index = 0;
    for (const auto& [name, value] : keys) {
      // Counts from 1, because an entry in ilst has no name: its box type is the position of its
      // key in the keys box. The two lists must therefore grow together.
      ++index;
      // A key's size counts its own eight bytes of size and namespace as well as the name.
      key_list += BigEndian(8 + name.size(), 4) + "mdta" + name;
      values +=
          IsoBox(BigEndian(index, 4),
                 IsoBox("data", BigEndian(1, 4) + BigEndian(0, 4) + value));
    }
    std::string hdlr =
        FullBox("hdlr", 0, BigEndian(0, 4) + "mdta" + std::string(13, '\0'));
    // QuickTime's meta is a plain box.
    moov_children +=
        IsoBox("meta",
               hdlr + FullBox("keys", 0, BigEndian(keys.size(), 4) + key_list) +
                   IsoBox("ilst", values));
  }
  if (o.user_data_location) {
    std::string text = *o.user_data_location;
    // Text in user data is stored directly, after a 16-bit length and a 16-bit language code,
    // without the inner "data" box that the keys form needs.
    moov_children +=
        IsoBox("udta", IsoBox("\xA9xyz", BigEndian(text.size(), 2) +
                                             BigEndian(0x15C7, 2) + text));
  }
  // The moov box comes last, so a reader has to step over `media_bytes` of filler to reach the
  // metadata.
  return IsoBox("ftyp", o.major_brand + BigEndian(0, 4) + o.major_brand) +
         IsoBox("wide", "") +
         IsoBox("mdat", std::string(o.media_bytes, '\x22')) +
         IsoBox("moov", moov_children);
}

std::string BuildPng(const std::string& tiff, PngExif form,
                     std::optional<std::string> xmp, bool exif_after_image) {
  std::string png = "\x89PNG\r\n\x1A\n";
  // A picture of 1 x 1 with 8 bits a channel in RGB. The last five bytes need an explicit length
  // because three of them are NUL.
  png += PngChunk("IHDR", BigEndian(1, 4) + BigEndian(1, 4) +
                              std::string("\x08\x02\0\0\0", 5));
  std::string exif;
  switch (form) {
    case PngExif::kExifChunk:
      exif = PngChunk("eXIf", tiff);
      break;
    case PngExif::kExifChunkWithName:
      exif = PngChunk("eXIf", std::string("Exif\0\0", 6) + tiff);
      break;
    case PngExif::kRawProfileText:
    case PngExif::kRawProfileWithoutName:
    case PngExif::kRawProfileCompressed: {
      std::string bytes = form == PngExif::kRawProfileWithoutName
                              ? tiff
                              : std::string("Exif\0\0", 6) + tiff;
      // The number counts the profile's raw bytes, not the hex digits: 100 bytes are announced as
      // 100 and written as 200 digits.
      std::string text = "\nexif\n" + std::to_string(bytes.size()) + Hex(bytes);
      std::string keyword("Raw profile type exif\0", 22);
      // The compressed chunk has one more byte between keyword and text, the compression method,
      // and packs only the text, not the keyword.
      exif = form != PngExif::kRawProfileCompressed
                 ? PngChunk("tEXt", keyword + text)
                 : PngChunk("zTXt",
                            keyword + std::string("\0", 1) + Deflate(text));
      break;
    }
    case PngExif::kNone:
      break;
  }
  std::string image =
      PngChunk("IDAT", std::string("\x78\x01", 2) + std::string(12, '\x33'));
  if (!exif_after_image) png += exif;
  // The 17 characters of the keyword are followed by five NULs: its terminator, the compression
  // flag and method, and an empty language and translated keyword.
  if (xmp) {
    png +=
        PngChunk("iTXt", std::string("XML:com.adobe.xmp\0\0\0\0\0", 22) + *xmp);
  }
  png += image;
  if (exif_after_image) png += exif;
  return png + PngChunk("IEND", "");
}

std::string BuildWebp(const std::string& tiff, bool exif_name_first,
                      std::optional<std::string> xmp) {
  auto chunk = [](std::string_view type, std::string data) {
    std::string out = std::string(type) +
                      LittleEndian32(static_cast<uint32_t>(data.size())) + data;
    // RIFF chunks start at even offsets. The padding byte is not counted in the chunk's size, so
    // the 21-byte image chunk says 21 and fills 22.
    if (data.size() % 2 == 1) out.push_back('\0');
    return out;
  };
  std::string body = "WEBP";
  body += chunk("VP8X", std::string("\x08\0\0\0\0\0\0\0\0\0", 10));
  body += chunk("VP8 ", std::string(21, '\x44'));
  body +=
      chunk("EXIF", (exif_name_first ? std::string("Exif\0\0", 6) : "") + tiff);
  if (xmp) body += chunk("XMP ", *xmp);
  // The RIFF size counts "WEBP" and all chunks with their padding, but not the eight bytes in
  // front.
  return "RIFF" + LittleEndian32(static_cast<uint32_t>(body.size())) + body;
}

std::string BuildJxl(const std::string& tiff, bool compressed) {
  std::string out = IsoBox("JXL ", "\r\n\x87\n");
  out += IsoBox("ftyp", "jxl " + BigEndian(0, 4) + "jxl ");
  std::string exif = BigEndian(0, 4) + tiff;
  // A brob box names the type it wraps and would go on with Brotli data. Filler stands in its
  // place, so the TIFF block is absent from the compressed form.
  out += compressed ? IsoBox("brob", "Exif" + std::string(16, '\x5A'))
                    : IsoBox("Exif", exif);
  out += IsoBox("jxlc", std::string("\xFF\x0A", 2) + std::string(16, '\x66'));
  return out;
}

std::string BuildRaf(const std::string& jpeg) {
  std::string header = "FUJIFILMCCD-RAW 0201FF383501";
  // The JPEG's offset and length stand at byte 84, big-endian. They end at 92, and zeros fill the
  // header up to 100, where the JPEG begins.
  header.resize(84, '\0');
  const uint32_t offset = 100;
  header += BigEndian(offset, 4) + BigEndian(jpeg.size(), 4);
  header.resize(offset, '\0');
  return header + jpeg + std::string(32, '\x77');
}

std::string BuildXmp(const XmpFields& f) {
  std::vector<std::pair<std::string, std::string>> properties;
  const std::string& e = f.exif_prefix;
  // Empty fields are left out altogether, not written as empty properties. Values go in unescaped,
  // so they must not contain quotes, ampersands or angle brackets.
  if (!f.latitude.empty())
    properties.emplace_back(e + ":GPSLatitude", f.latitude);
  if (!f.longitude.empty()) {
    properties.emplace_back(e + ":GPSLongitude", f.longitude);
  }
  if (!f.altitude.empty())
    properties.emplace_back(e + ":GPSAltitude", f.altitude);
  if (!f.altitude_ref.empty()) {
    properties.emplace_back(e + ":GPSAltitudeRef", f.altitude_ref);
  }
  if (!f.model.empty()) properties.emplace_back("tiff:Model", f.model);
  if (!f.date_time_original.empty()) {
    properties.emplace_back(e + ":DateTimeOriginal", f.date_time_original);
  }
  // The chosen prefix is bound to the Exif namespace here, so a packet that uses another prefix
  // means the same to a reader that goes by namespace.
  std::string description = "<rdf:Description rdf:about=\"\" xmlns:" + e +
                            "=\"http://ns.adobe.com/exif/1.0/\" "
                            "xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\"";
  // One packet can be written in two equivalent ways: properties as attributes of a self-closing
  // element, or as child elements with a closing tag.
  if (f.attributes) {
    for (const auto& [name, value] : properties) {
      description += "\n    " + name + "=\"" + value + "\"";
    }
    description += "/>";
  } else {
    description += ">";
    for (const auto& [name, value] : properties) {
      description += "\n   <" + name + ">" + value + "</" + name + ">";
    }
    description += "\n  </rdf:Description>";
  }
  return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
         " <rdf:RDF "
         "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
         "  " +
         description +
         "\n </rdf:RDF>\n</x:xmpmeta>\n"
         "<?xpacket end=\"w\"?>";
}

std::vector<ContainerPhoto> ContainerPhotos() {
  std::vector<ContainerPhoto> photos;
  auto tiff_of = [](bool intel) {
    Photo photo = GeotaggedPhoto(-33.856783, 151.215372, 58.5, "Box Camera");
    photo.intel = intel;
    return BuildTiff(photo);
  };
  const std::string intel = tiff_of(true);
  const std::string motorola = tiff_of(false);
  auto add = [&](std::string name, std::string bytes, std::string format,
                 std::string source = "exif", bool altitude = true) {
    photos.push_back({std::move(name), std::move(bytes), std::move(format),
                      std::move(source), altitude});
  };

  add("heif", BuildHeif(intel), "HEIF");
  add("heif motorola", BuildHeif(motorola), "HEIF");
  {
    HeifOptions o;
    // With meta in front, the item's offset depends on the size of meta itself, the case that
    // needs the second layout pass.
    o.iloc_version = 0;
    o.meta_after_mdat = false;
    add("heif iloc 0, meta first", BuildHeif(intel, o), "HEIF");
  }
  {
    HeifOptions o;
    o.iloc_version = 2;
    o.offset_size = 8;
    o.length_size = 8;
    o.base_offset_size = 4;
    o.extents = 3;
    add("heif iloc 2, 8-byte fields, three extents", BuildHeif(motorola, o),
        "HEIF");
  }
  {
    HeifOptions o;
    // Without the fields a reader must take the offset as zero and the length as all of idat,
    // which fits because the Exif item starts at its first byte.
    o.in_idat = true;
    o.offset_size = 0;
    o.length_size = 0;
    add("heif in idat, no offset or length fields", BuildHeif(intel, o),
        "HEIF");
  }
  // Exif items as some writers make them: no offset before "Exif\0\0",
  // the TIFF block alone, an offset that counts wrong.
  for (const auto& [name, head] :
       {std::pair{"heif Exif item without its offset",
                  std::string("Exif\0\0", 6)},
        std::pair{"heif Exif item of the TIFF block alone", std::string()},
        std::pair{"heif Exif item whose offset counts wrong",
                  BigEndian(0, 4) + std::string("Exif\0\0", 6)}}) {
    HeifOptions o;
    o.exif_item_head = head;
    add(name, BuildHeif(motorola, o), "HEIF");
  }
  {
    HeifOptions o;
    o.major_brand = "avif";
    o.exif_prefix = "";
    o.exif_describes_primary = false;
    add("avif, no Exif name, no iref", BuildHeif(intel, o), "AVIF");
  }
  {
    // CR3 keeps the camera, the Exif and the GPS entries in three separate TIFF blocks, so each
    // set goes into the first directory of its own block and no pointers link them.
    Photo ifd0;
    ifd0.ifd0 = {Ascii(0x0110, "Box Camera")};
    ifd0.exif_pointer = false;
    Photo exif;
    exif.ifd0 = {Ascii(0x9003, "2024:05:06 07:08:09")};
    exif.exif_pointer = false;
    exif.intel = false;
    Photo gps;
    gps.ifd0 = GpsPositionEntries(-33.856783, 151.215372, 58.5);
    gps.exif_pointer = false;
    add("cr3", BuildCr3(BuildTiff(ifd0), BuildTiff(exif), BuildTiff(gps)),
        "CR3");
  }
  add("tiff intel", intel, "TIFF");
  add("tiff motorola", motorola, "TIFF");
  // Only the four bytes of byte order and magic number change; the directory offset after them
  // still holds. The little-endian block is needed because both signatures begin with "II".
  add("orf", "IIRO" + intel.substr(4), "ORF");
  add("rw2", std::string("IIU\0", 4) + intel.substr(4), "RW2");
  {
    Photo photo = GeotaggedPhoto(-33.856783, 151.215372, 58.5, "Box Camera");
    add("raf", BuildRaf(BuildJpeg(photo)), "RAF");
  }
  add("png eXIf", BuildPng(intel, PngExif::kExifChunk), "PNG");
  add("png eXIf with Exif name, after the image",
      BuildPng(motorola, PngExif::kExifChunkWithName, std::nullopt, true),
      "PNG");
  add("png raw profile text", BuildPng(intel, PngExif::kRawProfileText), "PNG");
  add("png raw profile of the TIFF block alone",
      BuildPng(motorola, PngExif::kRawProfileWithoutName), "PNG");
  add("png raw profile compressed",
      BuildPng(motorola, PngExif::kRawProfileCompressed), "PNG");
  add("webp", BuildWebp(intel, false), "WebP");
  add("webp with Exif name", BuildWebp(motorola, true), "WebP");
  add("jpeg xl", BuildJxl(intel), "JPEG XL");

  const std::string iso6709 = "-33.856783+151.215372+058.500/";
  {
    MovieOptions o;
    o.key_location = iso6709;
    o.model = "Box Camera";
    o.creation_date = "2024-05-06T07:08:09+1000";
    add("mov keys", BuildMovie(o), "MOV", "quicktime");
  }
  {
    MovieOptions o;
    o.major_brand = "mp42";
    o.user_data_location = iso6709;
    o.movie_created = 3797824089u;  // 2024-05-06 07:08:09 UTC
    add("mp4 user data", BuildMovie(o), "MP4", "quicktime");
  }
  {
    MovieOptions o;
    o.major_brand = "3gp5";
    // Degrees and minutes run together: 3351.40698 is 33 degrees and 51.40698 minutes, and
    // 51.40698 / 60 = 0.856783 gives the same latitude as the other files.
    o.user_data_location = "-3351.40698+15112.92232+58.5/";  // DDMM form
    add("3gp, minutes form", BuildMovie(o), "3GP", "quicktime");
  }

  XmpFields xmp;
  // The shared position again, in XMP's degrees and minutes, with the altitude as a fraction:
  // 585/10 is 58.5.
  xmp.latitude = "33,51.40698S";
  xmp.longitude = "151,12.92232E";
  xmp.altitude = "585/10";
  xmp.altitude_ref = "0";
  xmp.model = "Box Camera";
  xmp.date_time_original = "2024-05-06T07:08:09";
  const std::string packet = BuildXmp(xmp);
  {
    Photo photo = GeotaggedPhoto(0, 0, std::nullopt, "Box Camera");
    // Without its GPS entries the Exif segment holds no position, so one can come only from the
    // XMP.
    photo.gps.clear();
    std::string jpeg = BuildJpeg(photo);
    // The XMP segment after the Exif one.
    size_t after_exif =
        4 + static_cast<size_t>((static_cast<uint8_t>(jpeg[4]) << 8) |
                                static_cast<uint8_t>(jpeg[5]));
    // The length field starts at byte 4 and counts itself, so 4 plus its value is the first byte
    // after the Exif segment. The 29 bytes before the packet are its 28-character identifier and a
    // NUL.
    jpeg.insert(
        after_exif,
        Segment(0xE1,
                std::string("http://ns.adobe.com/xap/1.0/\0", 29) + packet));
    add("jpeg with xmp", jpeg, "JPEG", "xmp");
    // The XMP segment first, before the Exif one: found by the Exif search
    // on its way.
    const std::string xmp_segment = Segment(
        0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) + packet);
    std::string before = BuildJpeg(photo);
    // Byte 2 is directly behind the start-of-image marker, which must stay first.
    before.insert(2, xmp_segment);
    add("jpeg with xmp before exif", before, "JPEG", "xmp");
    // No Exif segment at all: JFIF, XMP, then the image.
    add("jpeg with xmp, no exif",
        "\xFF\xD8" +
            Segment(0xE0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14)) +
            xmp_segment + Segment(0xDB, std::string(65, '\1')) +
            Segment(0xDA, std::string(10, '\0')) + "\xFF\xD9",
        "JPEG", "xmp");
  }
  {
    Photo photo;
    photo.ifd0 = {Ascii(0x0110, "Box Camera")};
    add("png with xmp", BuildPng(BuildTiff(photo), PngExif::kExifChunk, packet),
        "PNG", "xmp");
  }
  {
    HeifOptions o;
    // Leaves the Exif item out of the item list, the location table and the references alike,
    // while the XMP keeps id 3.
    o.exif_item = false;
    o.xmp = packet;
    add("heif with xmp item", BuildHeif("", o), "HEIF", "xmp");
  }
  // Turns the same fields into the element form under another prefix. The packet is then added
  // bare, with no container around it, hence its own source label.
  xmp.attributes = false;
  xmp.exif_prefix = "ex";
  add("xmp on its own, elements, other prefix", BuildXmp(xmp), "XMP",
      "xmp-sidecar");
  return photos;
}

}  // namespace rideridu::testing
