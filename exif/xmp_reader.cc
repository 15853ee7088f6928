// XMP packets: the properties are found by namespace URI and local name, as
// attributes of rdf:Description or as its child elements, whatever prefixes
// the writer chose.
#include "exif/xmp_reader.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <pugixml.hpp>

#include "exif/photo_listing.h"
#include "exif/utc_time.h"

namespace rideridu {
namespace {

// These are compared character by character with the URIs that a packet binds to its prefixes, so
// the closing slash is part of each name.
constexpr std::string_view kExifNs = "http://ns.adobe.com/exif/1.0/";
constexpr std::string_view kTiffNs = "http://ns.adobe.com/tiff/1.0/";
constexpr std::string_view kXmpNs = "http://ns.adobe.com/xap/1.0/";
constexpr std::string_view kPhotoshopNs = "http://ns.adobe.com/photoshop/1.0/";

// Elements nested deeper than this are not looked into.
constexpr int kDeepestElement = 64;

// A property's value as the packet gives it, by "namespace URI|local name".
using Properties = std::map<std::string, std::string, std::less<>>;

// The namespace bindings of one open element. Collect pushes one for each element it enters, even
// without bindings, so that its pop at the end matches.
struct Scope {
  std::vector<std::pair<std::string, std::string>> bindings;  // prefix, URI
};

// Turns a prefixed name into the key form of Properties. With "tiff" bound to the TIFF namespace,
// "tiff:Model" gives that URI, a bar and "Model". A name without a colon has the empty prefix,
// which a plain xmlns binds. An unbound prefix leaves the URI empty, a key that ParseXmp does not
// look up.
std::string ResolveName(const std::vector<Scope>& scopes,
                        std::string_view qualified) {
  size_t colon = qualified.find(':');
  std::string_view prefix = colon == std::string_view::npos
                                ? std::string_view()
                                : qualified.substr(0, colon);
  std::string_view local =
      colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
  // Runs from the innermost element outward, so a prefix bound again further in hides the outer
  // binding.
  for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
    for (const auto& [bound, uri] : scope->bindings) {
      if (bound == prefix) return uri + "|" + std::string(local);
    }
  }
  return "|" + std::string(local);
}

void Keep(Properties& properties, std::string name, std::string value) {
  // The first value found stands (a packet repeats nothing it means twice).
  properties.emplace(std::move(name), std::move(value));
}

// The local names of the properties ParseXmp uses; others are not kept.
bool IsWantedLocalName(std::string_view qualified) {
  // The prefix is cut off without being resolved, to save that work for the many other names. A
  // foreign property with the same local name passes here, but is stored under its own URI, where
  // Find does not meet it.
  const size_t colon = qualified.find(':');
  const std::string_view local =
      colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
  static constexpr std::string_view kWanted[] = {
      "GPSLatitude",    "GPSLongitude", "GPSAltitude",
      "GPSAltitudeRef", "Model",        "DateTimeOriginal",
      "CreateDate",     "DateCreated",  "GPSTimeStamp"};
  for (std::string_view wanted : kWanted) {
    if (local == wanted) return true;
  }
  return false;
}

// Walks the tree depth first and keeps the wanted properties. An element's attributes are kept
// before its text and before its children, and since Keep lets the first value stand, this order
// decides between duplicates.
void Collect(const pugi::xml_node& node, std::vector<Scope>& scopes,
             Properties& properties, int depth) {
  // Returns before the push, so scopes stays balanced. The limit also bounds the recursion, and
  // with it the stack that a deeply nested packet can use.
  if (depth > kDeepestElement) return;
  Scope scope;
  for (const pugi::xml_attribute& a : node.attributes()) {
    std::string_view name = a.name();
    if (name == "xmlns") {
      scope.bindings.emplace_back("", a.value());
    } else if (name.substr(0, 6) == "xmlns:") {
      scope.bindings.emplace_back(std::string(name.substr(6)), a.value());
    }
  }
  // The element's own bindings have to be in place before any name is resolved, because they apply
  // to the element itself and to its attributes wherever xmlns stands among them. That is why the
  // attributes are gone through twice.
  scopes.push_back(std::move(scope));
  for (const pugi::xml_attribute& a : node.attributes()) {
    std::string_view name = a.name();
    if (name == "xmlns" || name.substr(0, 6) == "xmlns:") continue;
    if (!IsWantedLocalName(name)) continue;
    Keep(properties, ResolveName(scopes, name), a.value());
  }
  // An element whose content is text alone is a simple property.
  pugi::xml_node first = node.first_child();
  // parse_default drops comments and whitespace-only text, so neither counts as a sibling here. A
  // property that wraps its value in a list has an element as first child and is not kept.
  if (first && first.type() == pugi::node_pcdata && !first.next_sibling() &&
      IsWantedLocalName(node.name())) {
    Keep(properties, ResolveName(scopes, node.name()), first.value());
  }
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_element) {
      Collect(child, scopes, properties, depth + 1);
    }
  }
  scopes.pop_back();
}

// The pointer leads into the map, so it holds only as long as properties does; null means the
// packet lacks the property.
const std::string* Find(const Properties& properties, std::string_view ns,
                        std::string_view local) {
  auto it = properties.find(std::string(ns) + "|" + std::string(local));
  return it == properties.end() ? nullptr : &it->second;
}

// Strips the four whitespace characters of XML at both ends. The result is a view into the same
// text and owns nothing.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                           text.front() == '\n' || text.front() == '\r')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' ||
                           text.back() == '\n' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// A non-negative decimal number ("7.95354", "57"); none for anything else.
std::optional<long double> Decimal(std::string_view text) {
  // The length limit keeps value finite and scale above zero, which matters since a scale of 0
  // means that no point has been seen yet.
  if (text.empty() || text.size() > 40) return std::nullopt;
  long double value = 0;
  // Zero up to the point, then the weight of the next digit. "7.95" runs 7, then 0.9 at scale 0.1,
  // then 0.05 at scale 0.01.
  long double scale = 0;
  bool digits = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
      if (scale == 0) {
        value = value * 10 + (c - '0');
      } else {
        value += (c - '0') * scale;
        scale /= 10;
      }
    } else if (c == '.' && scale == 0) {
      scale = 0.1L;
    } else {
      // Signs, blanks, exponents and a second point all end here; callers take off a sign
      // themselves.
      return std::nullopt;
    }
  }
  // A point alone has no digit and is no number.
  if (!digits) return std::nullopt;
  return value;
}

// "1942420/1000" or "128.95": a rational or decimal number; none when the
// denominator is 0.
std::optional<long double> RationalText(std::string_view text) {
  text = Trim(text);
  // One sign is accepted, in front of the whole text. Decimal refuses signs, so "5/-2" gives none.
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  size_t slash = text.find('/');
  std::optional<long double> value;
  if (slash == std::string_view::npos) {
    value = Decimal(text);
  } else {
    auto numerator = Decimal(text.substr(0, slash));
    auto denominator = Decimal(text.substr(slash + 1));
    if (numerator && denominator && *denominator != 0) {
      value = *numerator / *denominator;
    }
  }
  if (!value) return std::nullopt;
  return negative ? -*value : *value;
}

// "2014-04-27T12:42:47+02:00" (seconds, their fraction and the zone optional):
// the Exif form of the date-time and the zone as "+02:00".
bool XmpDateTime(std::string_view text, std::string& datetime,
                 std::string& offset) {
  text = Trim(text);
  // Tests the length before it reads, so it can be asked about positions past the end.
  auto digits = [&](size_t at, size_t n) {
    if (text.size() < at + n) return false;
    for (size_t i = at; i < at + n; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
  };
  // The length test stands before the first direct index, as the separators up to position 13 are
  // read without a further check. Only the shape is tested: month 13 passes.
  if (!digits(0, 4) || text.size() < 16 || text[4] != '-' || !digits(5, 2) ||
      text[7] != '-' || !digits(8, 2) || text[10] != 'T' || !digits(11, 2) ||
      text[13] != ':' || !digits(14, 2)) {
    return false;
  }
  std::string seconds = "00";
  size_t rest = 16;
  // Without a colon and two digits, rest stays at 16 and the remainder has to pass as a zone.
  // "12:42:4" thus fails on its ":4".
  if (text.size() >= 19 && text[16] == ':' && digits(17, 2)) {
    seconds = std::string(text.substr(17, 2));
    rest = 19;
    // The fraction is stepped over and does not reach the result.
    if (rest < text.size() && text[rest] == '.') {
      ++rest;
      while (rest < text.size() && text[rest] >= '0' && text[rest] <= '9') {
        ++rest;
      }
    }
  }
  std::string_view zone = text.substr(rest);
  // A missing zone is accepted and gives an empty offset, which callers can tell from the "+00:00"
  // of a "Z".
  if (!zone.empty() && zone != "Z") {
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') ||
        zone[3] != ':' || !digits(rest + 1, 2) || !digits(rest + 4, 2)) {
      return false;
    }
  }
  // The outputs are written only after all checks have passed, so a caller can try one text after
  // another on the same strings. The example above gives "2014:04:27 12:42:47" and "+02:00".
  datetime = std::string(text.substr(0, 4)) + ":" +
             std::string(text.substr(5, 2)) + ":" +
             std::string(text.substr(8, 2)) + " " +
             std::string(text.substr(11, 5)) + ":" + seconds;
  offset = zone == "Z" ? "+00:00" : std::string(zone);
  return true;
}

}  // namespace

// Reads the XMP forms and plain decimals into millionths of a degree. "57,7.95354N" is 57 +
// 7.95354 / 60 = 57.132559 degrees, so 57132559; with "S" in place of "N" the result would be
// negative. The letter has to suit the axis: "E" on a latitude is left in the text and makes
// Decimal fail.
std::optional<int64_t> XmpCoordinate(std::string_view text, bool latitude) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  bool negative = false;
  char last = text.back();
  const char positive_letter = latitude ? 'N' : 'E';
  const char negative_letter = latitude ? 'S' : 'W';
  bool lettered = false;
  if (last == positive_letter || last == negative_letter ||
      last == positive_letter + ('a' - 'A') ||
      last == negative_letter + ('a' - 'A')) {
    negative = last == negative_letter || last == negative_letter + ('a' - 'A');
    lettered = true;
    text.remove_suffix(1);
  }
  // A sign counts only without a letter. In "-57N" it stays in the text, and Decimal refuses it.
  if (!lettered && !text.empty() &&
      (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Up to three comma-separated parts: degrees, minutes, seconds.
  long double parts[3] = {0, 0, 0};
  size_t count = 0;
  while (true) {
    size_t comma = text.find(',');
    // Refuses a fourth part before it could be written past the end of parts.
    if (count == 3) return std::nullopt;
    // With no comma left, comma is npos and substr takes the whole rest. An empty part, as in
    // "57,,3N", gives none.
    auto part = Decimal(text.substr(0, comma));
    if (!part) return std::nullopt;
    parts[count++] = *part;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // The XMP forms need the letter; a bare decimal may go without.
  if (count > 1 && !lettered) return std::nullopt;
  long double degrees = parts[0] + parts[1] / 60 + parts[2] / 3600;
  // The bound keeps the product below within 64 bits, as llround has no defined result beyond
  // them. It is not a check against 90 or 180 degrees.
  if (!std::isfinite(degrees) || degrees > 1e9L) return std::nullopt;
  int64_t micro = std::llround(degrees * 1e6L);
  return negative ? -micro : micro;
}

// A quick text search that can spare the caller a parse. True means only that a position is
// possible, since the names may also stand in other text or another namespace.
bool MayHoldXmpPosition(std::string_view packet) {
  // UTF-16 and UTF-32 packets (a NUL or a byte-order mark among the first
  // bytes) spell the name in other bytes: those are parsed.
  const std::string_view head = packet.substr(0, 4);
  if (head.find('\0') != std::string_view::npos ||
      head.substr(0, 2) == "\xFE\xFF" || head.substr(0, 2) == "\xFF\xFE") {
    return true;
  }
  // Both names are required because ParseXmp gives no position from one coordinate alone.
  return packet.find("GPSLatitude") != std::string_view::npos &&
         packet.find("GPSLongitude") != std::string_view::npos;
}

// Gathers the wanted properties of the whole packet first and then picks from them by namespace. A
// value that cannot be read leaves its own field unset without touching the others; error is set
// only for a packet that is too large or not well-formed.
XmpFinds ParseXmp(std::string_view packet) {
  XmpFinds finds;
  if (packet.size() > kLargestXmpPacket) {
    finds.error = "XMP packet too large";
    return finds;
  }
  pugi::xml_document document;
  // No entity of a document type is expanded: pugixml knows none but the
  // predefined ones.
  pugi::xml_parse_result result = document.load_buffer(
      packet.data(), packet.size(), pugi::parse_default, pugi::encoding_auto);
  if (!result) {
    finds.error = result.description();
    return finds;
  }
  // Set for any packet that pugixml accepts, even one in which no wanted property is found.
  finds.parsed = true;
  Properties properties;
  std::vector<Scope> scopes;
  for (const pugi::xml_node& child : document.children()) {
    if (child.type() == pugi::node_element) {
      Collect(child, scopes, properties, 0);
    }
  }
  const std::string* latitude = Find(properties, kExifNs, "GPSLatitude");
  const std::string* longitude = Find(properties, kExifNs, "GPSLongitude");
  if (latitude && longitude) {
    finds.latitude_microdegrees = XmpCoordinate(*latitude, true);
    finds.longitude_microdegrees = XmpCoordinate(*longitude, false);
    // The position is given whole or not at all: one unreadable coordinate takes the other with
    // it.
    if (!finds.latitude_microdegrees || !finds.longitude_microdegrees) {
      finds.latitude_microdegrees.reset();
      finds.longitude_microdegrees.reset();
    }
  }
  if (const std::string* altitude = Find(properties, kExifNs, "GPSAltitude")) {
    if (auto metres = RationalText(*altitude)) {
      const std::string* ref = Find(properties, kExifNs, "GPSAltitudeRef");
      // In Exif, reference 1 means below sea level. Without a reference the altitude keeps the
      // sign of its number.
      bool below = ref && Trim(*ref) == "1";
      long double centimetres = *metres * 100;
      // Keeps llround within 64 bits; "1942420/1000" is 1942.42 metres and becomes 194242.
      if (std::isfinite(centimetres) && std::fabs(centimetres) < 1e15L) {
        int64_t value = std::llround(centimetres);
        // Only a positive value is negated, so a number already written with a minus is not turned
        // back above sea level by the reference.
        finds.altitude_centimetres = below && value > 0 ? -value : value;
      }
    }
  }
  if (const std::string* model = Find(properties, kTiffNs, "Model")) {
    finds.camera = std::string(Trim(*model));
  }
  // The order is the order of preference. A text that is present but malformed does not end the
  // search, it passes on to the next property.
  for (auto [ns, local] :
       {std::pair{kExifNs, "DateTimeOriginal"}, std::pair{kXmpNs, "CreateDate"},
        std::pair{kPhotoshopNs, "DateCreated"}}) {
    const std::string* text = Find(properties, ns, local);
    if (text && XmpDateTime(*text, finds.datetime, finds.offset)) break;
  }
  if (const std::string* stamp = Find(properties, kExifNs, "GPSTimeStamp")) {
    std::string datetime;
    std::string offset;
    // Only a stamp marked as UTC is taken. One with another zone or with none is skipped, not
    // converted.
    if (XmpDateTime(*stamp, datetime, offset) && offset == "+00:00") {
      finds.gps_utc = datetime.substr(0, 4) + "-" + datetime.substr(5, 2) +
                      "-" + datetime.substr(8, 2) + "T" + datetime.substr(11) +
                      "Z";
      // "2014:04:27 10:42:47": every part is digits.
      auto part = [&](size_t at, size_t n) {
        return std::stoi(datetime.substr(at, n));
      };
      // UtcSeconds also checks the ranges, so a stamp with month 13 has no seconds, although
      // gps_utc already holds its text.
      finds.gps_utc_seconds = UtcSeconds({part(0, 4), part(5, 2), part(8, 2),
                                          part(11, 2), part(14, 2),
                                          part(17, 2)});
    }
  }
  return finds;
}

std::string MicrodegreesListingText(int64_t microdegrees) {
  // Adding 1 before the negation and again after it keeps the smallest int64_t from overflowing.
  uint64_t magnitude = microdegrees < 0
                           ? static_cast<uint64_t>(-(microdegrees + 1)) + 1
                           : static_cast<uint64_t>(microdegrees);
  char text[48];
  // The sign is written apart from the digits because a whole part of 0 would lose it: -5 gives
  // "-0.000005". The degree sign is the single byte 0xB0, so the text is not UTF-8 until ToUtf8
  // has converted it.
  std::snprintf(text, sizeof text, "%s%llu.%06llu\xB0",
                microdegrees < 0 ? "-" : "",
                static_cast<unsigned long long>(magnitude / 1000000),
                static_cast<unsigned long long>(magnitude % 1000000));
  return text;
}

// Pairs each line with its listing kind, in a fixed order, and leaves out what the packet did not
// give.
std::vector<std::pair<int, std::string>> XmpListingLines(
    const XmpFinds& finds, const std::string& prefix) {
  std::vector<std::pair<int, std::string>> lines;
  if (finds.latitude_microdegrees) {
    lines.emplace_back(
        kKindGps, prefix + " GPS Latitude: " +
                      MicrodegreesListingText(*finds.latitude_microdegrees));
  }
  if (finds.longitude_microdegrees) {
    lines.emplace_back(
        kKindGps, prefix + " GPS Longitude: " +
                      MicrodegreesListingText(*finds.longitude_microdegrees));
  }
  if (finds.altitude_centimetres) {
    int64_t cm = *finds.altitude_centimetres;
    char text[48];
    // Sign and digits are separate here too, so -5 centimetres shows as "-0.05 metres".
    std::snprintf(text, sizeof text, "%s%lld.%02lld metres", cm < 0 ? "-" : "",
                  static_cast<long long>((cm < 0 ? -cm : cm) / 100),
                  static_cast<long long>((cm < 0 ? -cm : cm) % 100));
    lines.emplace_back(kKindGps, prefix + " GPS Altitude: " + text);
  }
  if (!finds.gps_utc.empty()) {
    lines.emplace_back(kKindGps, prefix + " GPS Time (UTC): " + finds.gps_utc);
  }
  if (!finds.camera.empty()) {
    lines.emplace_back(kKindPrimary, prefix + " Camera Model: " + finds.camera);
  }
  if (!finds.datetime.empty()) {
    // The offset follows without a blank and is empty when the packet named no zone.
    lines.emplace_back(kKindPrimary, prefix + " Date/Time Original: " +
                                         finds.datetime + finds.offset);
  }
  return lines;
}

}  // namespace rideridu
