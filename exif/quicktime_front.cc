// Phone videos: moov/udta/©xyz, the moov/meta keys of Apple's phones
// (com.apple.quicktime.location.ISO6709, creationdate, make, model) and the
// movie header's creation time. The media data is never read: the walk seeks
// from box to box, so a video of gigabytes costs a few reads.
#include "exif/quicktime_front.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "exif/box_cursor.h"
#include "exif/container_finds.h"
#include "exif/iso_boxes.h"

namespace rideridu {
namespace {

// Upper bound in bytes for each text value and key name taken from the file, and in characters for
// the place name of a location box. It keeps a false length field from causing a large read.
constexpr size_t kLongestValue = 256;
// The key count comes from the file, so the loop over keys is bounded by this as well.
constexpr uint64_t kMostKeys = 4096;

// "\xA9xyz": QuickTime's copyright-sign user data types.
bool IsUserDataType(const Box& box, std::string_view three) {
  // The cast matters where char is signed: the byte A9 would then be -87 and never equal 0xA9.
  return static_cast<uint8_t>(box.type[0]) == 0xA9 &&
         std::string_view(box.type.data() + 1, 3) == three;
}

// A user data text: 2-byte length, 2-byte language, the text.
std::string UserDataText(ByteSource& source, const Box& box) {
  BoxCursor c(source, box.payload, box.end);
  uint64_t length = c.Read(2);
  c.Skip(2);
  if (c.failed()) return "";
  // The stated length is trusted only as far as the box and the limit allow: a length of 1000 with
  // 20 bytes left in the box reads 20.
  length = std::min<uint64_t>(
      {length, static_cast<uint64_t>(box.end - c.position()), kLongestValue});
  return source.ReadFilled(c.position(), static_cast<size_t>(length));
}

// 3GPP's location box, a full box: pad bit and language (2 bytes), the
// place's name (a NUL-ended text, or UTF-16 after a byte-order mark and ended
// by two NULs), role (1 byte), then longitude, latitude and altitude, each a
// signed 16.16 fixed-point number, then more texts.
void ReadLoci(ByteSource& source, const Box& box, QuickTimeFinds& found) {
  BoxCursor c(source, box.payload, box.end);
  // Passes version and flags (4 bytes), then the language (2). The results are stored only after
  // the last read has succeeded, so a cut box leaves `found` untouched.
  c.Skip(4 + 2);
  if (c.failed()) return;
  // This looks ahead without moving the cursor; the byte-order mark is then consumed by the loop
  // as the first, non-zero unit of the name.
  const bool utf16 = source.ReadFilled(c.position(), 2) == "\xFE\xFF";
  for (size_t n = 0; n <= kLongestValue; ++n) {
    // Reading past the box also ends the loop; the failed() test after the three numbers then
    // drops the box.
    if (c.Read(utf16 ? 2 : 1) == 0 || c.failed()) break;
    if (n == kLongestValue) return;  // a name without its end
  }
  c.Skip(1);  // role
  const auto fixed = [&] {
    // Going through int32_t first keeps the sign: FFFF0000 becomes -65536, which is -1 degree.
    // Directly widened it would be a large positive number.
    return static_cast<int64_t>(static_cast<int32_t>(c.Read(4)));
  };
  const int64_t longitude = fixed();
  const int64_t latitude = fixed();
  const int64_t altitude = fixed();
  if (c.failed()) return;
  // value / 65536, in millionths of a degree and hundredths of a metre,
  // rounded half away from zero.
  const auto scaled = [](int64_t value, int64_t unit) {
    // The product stays below 2.2e15, well within 64 bits. Negative values are negated before the
    // half is added, because division truncates toward zero: -1 in millionths is -15.26 and gives
    // -15, while adding 32768 directly would give -14.
    const int64_t product = value * unit;
    return product >= 0 ? (product + 32768) / 65536
                        : -((-product + 32768) / 65536);
  };
  found.loci_latitude_microdegrees = scaled(latitude, 1000000);
  found.loci_longitude_microdegrees = scaled(longitude, 1000000);
  found.loci_altitude_centimetres = scaled(altitude, 100);
}

// The value of an ilst entry: its "data" box, type (4), locale (4), value.
std::string DataValue(ByteSource& source, const BoxReader& parent,
                      const Box& entry) {
  BoxReader children = parent.Children(entry);
  while (std::optional<Box> data = children.Next()) {
    // The first "data" child long enough for its 8 header bytes supplies the value; later ones are
    // not looked at. Without one the value is empty, which TakeValue lets a later value replace.
    if (!data->Is("data") || data->payload_size() < 8) continue;
    int64_t length = std::min<int64_t>(data->payload_size() - 8, kLongestValue);
    return source.ReadFilled(data->payload + 8, static_cast<size_t>(length));
  }
  return "";
}

// A meta box of QuickTime is a plain box; that of ISO files has 4 bytes of
// version and flags first. Its first child, hdlr, tells them apart.
BoxReader MetaChildren(ByteSource& source, const BoxReader& parent,
                       const Box& meta) {
  // In a plain box the first child starts at once, so its type stands at byte 4, after its size.
  // With version and flags in front, the type would stand at byte 8 and the children start 4 bytes
  // in.
  bool plain = source.ReadFilled(meta.payload + 4, 4) == "hdlr";
  return parent.Children(meta, plain ? 0 : 4);
}

void TakeValue(const std::string& key, std::string value,
               QuickTimeFinds& found) {
  // The first non-empty value in file order wins for each field, whether it came from a user data
  // text or a metadata key. Other keys are dropped.
  if (key == "com.apple.quicktime.location.ISO6709" || key == "\xA9xyz") {
    if (found.iso6709.empty()) found.iso6709 = std::move(value);
  } else if (key == "com.apple.quicktime.creationdate") {
    if (found.creation_date.empty()) found.creation_date = std::move(value);
  } else if (key == "com.apple.quicktime.make" || key == "\xA9mak") {
    if (found.make.empty()) found.make = std::move(value);
  } else if (key == "com.apple.quicktime.model" || key == "\xA9mod") {
    if (found.model.empty()) found.model = std::move(value);
  }
}

// keys (names by index) and ilst (values by index, or by type in iTunes
// style lists).
void ReadMeta(ByteSource& source, const BoxReader& parent, const Box& meta,
              QuickTimeFinds& found) {
  BoxReader children = MetaChildren(source, parent, meta);
  std::map<uint32_t, std::string> keys;
  std::optional<Box> ilst;
  // The ilst box is only remembered here and read after the loop, since its entries need the
  // complete key table, and keys may come after it.
  while (std::optional<Box> box = children.Next()) {
    if (box->Is("keys")) {
      BoxCursor c(source, box->payload, box->end);
      c.Skip(4);
      uint64_t count = c.Read(4);
      // Counting starts at 1 because ilst entries refer to the names by a 1-based index.
      for (uint64_t i = 1; i <= count && i <= kMostKeys && !c.failed(); ++i) {
        uint64_t size = c.Read(4);
        c.Skip(4);  // namespace, "mdta"
        // The size counts its own 8 header bytes, so a smaller one would wrap around in the
        // subtraction. A bad size also hides where the next key starts, so the table ends there
        // and the names gathered so far are kept.
        if (c.failed() || size < 8 || size - 8 > kLongestValue) break;
        std::string name =
            source.ReadFilled(c.position(), static_cast<size_t>(size - 8));
        c.Skip(static_cast<int64_t>(size - 8));
        // The name is stored only if the skip over it stayed inside the box.
        if (!c.failed()) keys.emplace(static_cast<uint32_t>(i), name);
      }
    } else if (box->Is("ilst")) {
      ilst = box;
    }
  }
  if (!ilst) return;
  BoxReader entries = children.Children(*ilst);
  while (std::optional<Box> entry = entries.Next()) {
    // The four type bytes are read as a big-endian number: 00 00 00 03 looks up the third key. If
    // no key has that number, the type itself serves as the name, as with "\xA9xyz". The casts
    // prevent sign extension of bytes above 7F.
    uint32_t index = (uint32_t{static_cast<uint8_t>(entry->type[0])} << 24) |
                     (uint32_t{static_cast<uint8_t>(entry->type[1])} << 16) |
                     (uint32_t{static_cast<uint8_t>(entry->type[2])} << 8) |
                     uint32_t{static_cast<uint8_t>(entry->type[3])};
    auto key = keys.find(index);
    std::string name =
        key != keys.end() ? key->second : std::string(entry->type.data(), 4);
    TakeValue(name, DataValue(source, entries, *entry), found);
  }
}

// Seconds since 1904-01-01 (UTC) as "2019:07:24 08:25:57".
std::string MovieTime(uint64_t seconds) {
  // A zero count is taken as no date rather than as 1904.
  if (seconds == 0) return "";
  int64_t days = static_cast<int64_t>(seconds / 86400);
  int64_t rest = static_cast<int64_t>(seconds % 86400);
  // Days from 1904-01-01 to 1970-01-01, then the civil date of a day count.
  int64_t z = days - 24107 + 719468;
  // Days are counted from 1 March of year 0 in eras of 400 years (146097 days), so a leap day is
  // the last day of its year. For 1970-01-01, days is 24107 and z is 719468, giving era 4, doe
  // 135080, yoe 369, doy 306 and mp 10: day 1 of month 1.
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close a year that began in March, so they belong to the next civil year:
  // 1969 becomes 1970 in the example above.
  if (m <= 2) ++y;
  // An 8-byte creation time can reach far beyond four-digit years; such a date counts as none.
  if (y > 9999) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%04lld:%02lld:%02lld %02lld:%02lld:%02lld",
                static_cast<long long>(y), static_cast<long long>(m),
                static_cast<long long>(d), static_cast<long long>(rest / 3600),
                static_cast<long long>(rest / 60 % 60),
                static_cast<long long>(rest % 60));
  return text;
}

// One signed ISO 6709 number: its integer digits decide whether it is DD,
// DDMM or DDMMSS (DDD... for a longitude). Moves `text` past it.
std::optional<long double> Iso6709Angle(std::string_view& text,
                                        size_t degree_digits) {
  // The sign is mandatory because it is also the only separator between the numbers. On failure
  // `text` is left where it was.
  if (text.empty() || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  bool negative = text[0] == '-';
  size_t i = 1;
  size_t int_digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    ++i;
    ++int_digits;
  }
  size_t fraction_end = i;
  if (i < text.size() && text[i] == '.') {
    fraction_end = i + 1;
    while (fraction_end < text.size() && text[fraction_end] >= '0' &&
           text[fraction_end] <= '9' && fraction_end - i <= 12) {
      ++fraction_end;
    }
  }
  std::string_view digits = text.substr(1, int_digits);
  std::string_view fraction = text.substr(i, fraction_end - i);
  auto number = [](std::string_view d) {
    long double v = 0;
    for (char c : d) v = v * 10 + (c - '0');
    return v;
  };
  long double fraction_value = 0;
  long double scale = 0.1L;
  // Starts at 1 to pass over the point, which is part of `fraction`.
  for (size_t k = 1; k < fraction.size(); ++k, scale /= 10) {
    fraction_value += (fraction[k] - '0') * scale;
  }
  long double value;
  // The fraction belongs to the smallest unit written. With two degree digits, "+12.5" is 12.5
  // degrees, "+1234.5" is 12 + 34.5/60 = 12.575, and "+123456" is 12 + 34/60 + 56/3600. Any other
  // digit count is refused.
  if (int_digits == degree_digits) {
    value = number(digits) + fraction_value;
  } else if (int_digits == degree_digits + 2) {
    value = number(digits.substr(0, degree_digits)) +
            (number(digits.substr(degree_digits)) + fraction_value) / 60;
  } else if (int_digits == degree_digits + 4) {
    value = number(digits.substr(0, degree_digits)) +
            number(digits.substr(degree_digits, 2)) / 60 +
            (number(digits.substr(degree_digits + 2)) + fraction_value) / 3600;
  } else {
    return std::nullopt;
  }
  text.remove_prefix(fraction_end);
  return negative ? -value : value;
}

}  // namespace

std::optional<Iso6709Position> ParseIso6709(std::string_view text) {
  // Each call moves `text` on, so the order is fixed: latitude with two degree digits, then
  // longitude with three. "+37.5-122.25+010.5/" gives 37500000, -122250000 and an altitude of 1050
  // centimetres.
  std::optional<long double> latitude = Iso6709Angle(text, 2);
  if (!latitude) return std::nullopt;
  std::optional<long double> longitude = Iso6709Angle(text, 3);
  if (!longitude) return std::nullopt;
  Iso6709Position position;
  position.latitude_microdegrees = std::llround(*latitude * 1e6L);
  position.longitude_microdegrees = std::llround(*longitude * 1e6L);
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    bool negative = text[0] == '-';
    size_t i = 1;
    long double metres = 0;
    bool digits = false;
    // At most 15 integer digits are taken, which keeps the value in centimetres within the range
    // of llround. A further digit would stay in `text` and be refused by the last check.
    while (i < text.size() && i < 16 && text[i] >= '0' && text[i] <= '9') {
      metres = metres * 10 + (text[i++] - '0');
      digits = true;
    }
    if (i < text.size() && text[i] == '.') {
      long double scale = 0.1L;
      for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9';
           ++i, scale /= 10) {
        metres += (text[i] - '0') * scale;
      }
    }
    // A sign without digits after it refuses the whole text, coordinates included.
    if (!digits) return std::nullopt;
    position.altitude_centimetres =
        std::llround((negative ? -metres : metres) * 100);
    text.remove_prefix(i);
  }
  // What may follow: "CRS..." and the closing "/".
  if (!text.empty() && text[0] != '/' && text.substr(0, 3) != "CRS") {
    return std::nullopt;
  }
  return position;
}

bool QuickTimeDateTime(std::string_view text, std::string& datetime,
                       std::string& offset) {
  auto digits = [&](size_t at, size_t n) {
    // The length test makes a short text fail here instead of being read past its end.
    if (text.size() < at + n) return false;
    for (size_t k = at; k < at + n; ++k) {
      if (text[k] < '0' || text[k] > '9') return false;
    }
    return true;
  };
  // The test for 19 characters must precede the single-character tests, which index up to position
  // 16 unchecked.
  if (!digits(0, 4) || text.size() < 19 || text[4] != '-' || !digits(5, 2) ||
      text[7] != '-' || !digits(8, 2) || text[10] != 'T' || !digits(11, 2) ||
      text[13] != ':' || !digits(14, 2) || text[16] != ':' || !digits(17, 2)) {
    return false;
  }
  // The zone starts at position 19 of the text, so digits(20, ...) below looks at the zone from
  // its second character.
  std::string_view zone = text.substr(19);
  while (!zone.empty() && zone.back() == '\0') zone.remove_suffix(1);
  std::string zone_text;
  // "Z" becomes "+00:00" and "+0200" becomes "+02:00"; no zone at all is accepted with an empty
  // offset. Anything else, such as a fraction of a second, refuses the text.
  if (zone == "Z") {
    zone_text = "+00:00";
  } else if (zone.size() == 5 && (zone[0] == '+' || zone[0] == '-') &&
             digits(20, 4)) {
    zone_text =
        std::string(zone.substr(0, 3)) + ":" + std::string(zone.substr(3, 2));
  } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') &&
             digits(20, 2) && zone[3] == ':' && digits(23, 2)) {
    zone_text = std::string(zone);
  } else if (!zone.empty()) {
    return false;
  }
  // The outputs are written only once everything has matched, so a refused text leaves the
  // caller's strings unchanged.
  datetime = std::string(text.substr(0, 4)) + ":" +
             std::string(text.substr(5, 2)) + ":" +
             std::string(text.substr(8, 2)) + " " +
             std::string(text.substr(11, 8));
  offset = zone_text;
  return true;
}

void FindQuickTimeBlocks(ByteSource& source, ContainerFinds& finds) {
  BoxReader top = TopLevelBoxes(source);
  QuickTimeFinds found;
  bool moov_seen = false;
  while (std::optional<Box> box = top.Next()) {
    if (box->Is("uuid") && finds.xmp == std::nullopt) {
      // BE7ACFCB-97A9-42E8-9C71-999491E3AFAC: an XMP packet.
      static constexpr uint8_t kXmpUuid[16] = {
          0xBE, 0x7A, 0xCF, 0xCB, 0x97, 0xA9, 0x42, 0xE8,
          0x9C, 0x71, 0x99, 0x94, 0x91, 0xE3, 0xAF, 0xAC};
      if (std::equal(box->uuid.begin(), box->uuid.end(), kXmpUuid)) {
        finds.xmp = ByteRange{box->payload, box->payload_size()};
      }
    }
    // Only the first moov is read, but the walk goes on after it because the XMP box may follow.
    if (!box->Is("moov") || moov_seen) continue;
    moov_seen = true;
    BoxReader moov = top.Children(*box);
    while (std::optional<Box> child = moov.Next()) {
      if (child->Is("mvhd")) {
        BoxCursor c(source, child->payload, child->end);
        int version = static_cast<int>(c.Read(1));
        c.Skip(3);
        // Version 1 of the movie header has 8-byte times, the others 4-byte ones.
        uint64_t created = c.Read(version == 1 ? 8 : 4);
        if (!c.failed()) found.movie_created = MovieTime(created);
      } else if (child->Is("meta")) {
        ReadMeta(source, moov, *child, found);
      } else if (child->Is("udta")) {
        BoxReader udta = moov.Children(*child);
        while (std::optional<Box> item = udta.Next()) {
          if (IsUserDataType(*item, "xyz") || IsUserDataType(*item, "mak") ||
              IsUserDataType(*item, "mod")) {
            // The full four-byte type is passed on, A9 included, as TakeValue compares it with
            // that byte.
            TakeValue(std::string(item->type.data(), 4),
                      UserDataText(source, *item), found);
          } else if (item->Is("meta")) {
            ReadMeta(source, udta, *item, found);
          } else if (item->Is("loci") && !found.loci_latitude_microdegrees) {
            // ReadLoci sets the latitude only on success, so a damaged location box does not keep
            // a later one from being read.
            ReadLoci(source, *item, found);
          } else if (item->Is("XMP_") && !finds.xmp) {
            finds.xmp = ByteRange{item->payload, item->payload_size()};
          }
        }
      }
    }
    // The damage shows only after the children have been walked; what was found before it is kept.
    if (moov.damaged()) finds.notes.push_back("Damaged movie box");
  }
  // Once a moov has been seen, damage at the top level is passed over without a note.
  if (!moov_seen && top.damaged()) {
    finds.notes.push_back("Damaged box structure");
  }
  // This is set even when nothing was found, so its presence alone does not mean there is a
  // position or date.
  finds.quicktime = std::move(found);
}

}  // namespace rideridu
