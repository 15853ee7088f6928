// Sidecars are built and merged with pugixml; the values written are numbers
// and fixed texts, so no outside text reaches the markup.
#include "geotag/xmp_sidecar_writer.h"

#include <cstdio>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "geotag/civil_time.h"

namespace rideridu {
namespace {

// Turns a position into Exif GPS properties and puts them into a new sidecar text or into an
// existing one. Both ways take their values from Properties, so they write the same set. A merge
// parses the text, finds the RDF element, removes the owned properties below it and only then
// appends the new ones as attributes of a Description; in the other order the removal would take
// the new values too. Elements and properties are recognised by namespace URI and local name,
// because a file may bind any prefix to these namespaces.
constexpr const char* kRdfNs = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr const char* kExifNs = "http://ns.adobe.com/exif/1.0/";

// The properties this writer owns; any earlier value of them is replaced.
constexpr std::string_view kOwnedProperties[] = {
    "GPSLatitude",    "GPSLongitude", "GPSAltitude",
    "GPSAltitudeRef", "GPSTimeStamp", "GPSMapDatum"};

bool IsOwned(std::string_view local) {
  for (std::string_view owned : kOwnedProperties) {
    if (local == owned) return true;
  }
  return false;
}

std::string Coordinate(int32_t e7, char positive, char negative) {
  // Widened before the sign is changed, since the lowest int32_t has no positive counterpart in 32
  // bits.
  const int64_t magnitude = e7 < 0 ? -static_cast<int64_t>(e7) : e7;
  const int64_t degrees = magnitude / 10'000'000;
  // 10^-7 degrees are 6 * 10^-6 minutes: the minutes come out exact.
  const int64_t micro_minutes = magnitude % 10'000'000 * 6;
  // For example 481234567 gives 48 degrees and a rest of 1234567, times 6 is 7407402 millionths of
  // a minute, written "48,07.407402N". Zero takes the positive letter.
  char text[48];
  std::snprintf(text, sizeof text, "%lld,%02lld.%06lld%c",
                static_cast<long long>(degrees),
                static_cast<long long>(micro_minutes / 1'000'000),
                static_cast<long long>(micro_minutes % 1'000'000),
                e7 < 0 ? negative : positive);
  return text;
}

// The properties as (local name, value), in the order they are written.
std::vector<std::pair<std::string, std::string>> Properties(
    const SidecarPosition& p) {
  std::vector<std::pair<std::string, std::string>> properties = {
      {"GPSLatitude", XmpLatitudeText(p.latitude_e7)},
      {"GPSLongitude", XmpLongitudeText(p.longitude_e7)}};
  // The value is an unsigned fraction in hundredths of a metre and the sign goes into the
  // reference: -250 cm becomes "250/100" with "1". Without an altitude neither is written, yet a
  // merge still removes the old pair, so that no earlier altitude stays beside the new place.
  if (p.altitude_cm != kNoAltitude) {
    const int64_t cm = p.altitude_cm;
    properties.emplace_back("GPSAltitude",
                            std::to_string(cm < 0 ? -cm : cm) + "/100");
    properties.emplace_back("GPSAltitudeRef", cm < 0 ? "1" : "0");
  }
  properties.emplace_back("GPSTimeStamp", UtcText(p.utc_ms));
  properties.emplace_back("GPSMapDatum", "WGS-84");
  return properties;
}

std::string_view Prefix(std::string_view name) {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view()
                                         : name.substr(0, colon);
}

std::string_view Local(std::string_view name) {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The URI `prefix` is bound to at `node` (its own declarations first, then
// its ancestors'); empty when unbound.
std::string_view NamespaceOf(pugi::xml_node node, std::string_view prefix) {
  const std::string attribute =
      prefix.empty() ? "xmlns" : "xmlns:" + std::string(prefix);
  // The nearest declaration wins, as XML scoping demands. An empty declaration ends the search and
  // counts as unbound. The view returned points into the document's own text.
  for (; node; node = node.parent()) {
    if (pugi::xml_attribute a = node.attribute(attribute.c_str())) {
      return a.value();
    }
  }
  return {};
}

// An element without a prefix is looked up under the default namespace, so RDF written with a
// plain xmlns is found as well.
bool IsElement(pugi::xml_node node, const char* ns, std::string_view local) {
  return node.type() == pugi::node_element && Local(node.name()) == local &&
         NamespaceOf(node, Prefix(node.name())) == ns;
}

pugi::xml_node FindRdf(pugi::xml_node node, int depth) {
  // Bounds the recursion on deeply nested input. An RDF element below this depth counts as absent,
  // and the merge is then refused.
  if (depth > 64) return {};
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (IsElement(child, kRdfNs, "RDF")) return child;
    if (pugi::xml_node found = FindRdf(child, depth + 1)) return found;
  }
  return {};
}

// Removes the owned properties under `node`, as attributes or as elements.
void RemoveOwned(pugi::xml_node node, int depth) {
  if (depth > 64) return;
  std::vector<pugi::xml_attribute> attributes;
  for (pugi::xml_attribute a : node.attributes()) {
    const std::string_view name = a.name();
    // An attribute without a prefix belongs to no namespace, even where a default one is declared,
    // but NamespaceOf would answer with that default. Names under xmlns are declarations and not
    // properties.
    if (Prefix(name).empty() || Prefix(name) == "xmlns") continue;
    if (IsOwned(Local(name)) && NamespaceOf(node, Prefix(name)) == kExifNs) {
      attributes.push_back(a);
    }
  }
  // Removed only after the loop, because taking out the attribute being visited would break the
  // iteration; the child elements below are collected for the same reason.
  for (pugi::xml_attribute a : attributes) node.remove_attribute(a);
  std::vector<pugi::xml_node> elements;
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    if (IsOwned(Local(child.name())) &&
        NamespaceOf(child, Prefix(child.name())) == kExifNs) {
      elements.push_back(child);
    } else {
      // Goes down into everything that stays, so values in any Description or nested structure are
      // reached; an owned element goes whole, with its content.
      RemoveOwned(child, depth + 1);
    }
  }
  for (pugi::xml_node child : elements) node.remove_child(child);
}

// A prefix bound to the Exif namespace at `node`, binding one there when
// none is: "exif" unless that is taken by another namespace.
std::string ExifPrefix(pugi::xml_node node) {
  // A prefix declared further up may be bound to something else nearer to `node`, so each
  // candidate is resolved again from `node` before it is used. The default namespace is no
  // candidate, since it does not apply to attributes.
  for (pugi::xml_node n = node; n; n = n.parent()) {
    for (pugi::xml_attribute a : n.attributes()) {
      const std::string_view name = a.name();
      if (name.starts_with("xmlns:") &&
          std::string_view(a.value()) == kExifNs &&
          NamespaceOf(node, name.substr(6)) == kExifNs) {
        return std::string(name.substr(6));
      }
    }
  }
  std::string prefix = "exif";
  // Tries exif, exif1, exif2 and so on until one is unbound here; reusing a bound prefix would
  // change the meaning of names already written with it.
  for (int n = 1; !NamespaceOf(node, prefix).empty(); ++n) {
    prefix = "exif" + std::to_string(n);
  }
  node.append_attribute(("xmlns:" + prefix).c_str()) = kExifNs;
  return prefix;
}

}  // namespace

std::string XmpLatitudeText(int32_t latitude_e7) {
  return Coordinate(latitude_e7, 'N', 'S');
}

std::string XmpLongitudeText(int32_t longitude_e7) {
  return Coordinate(longitude_e7, 'E', 'W');
}

std::string NewSidecarText(const SidecarPosition& position) {
  // This text declares the exif prefix itself, so the names below can use it without asking
  // ExifPrefix.
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "  <rdf:Description rdf:about=\"\"\n"
      "    xmlns:exif=\"http://ns.adobe.com/exif/1.0/\"";
  for (const auto& [name, value] : Properties(position)) {
    text += "\n    exif:" + name + "=\"" + value + "\"";
  }
  text +=
      "/>\n"
      " </rdf:RDF>\n"
      "</x:xmpmeta>\n";
  return text;
}

SidecarMerge MergeSidecarText(std::string_view existing,
                              const SidecarPosition& position) {
  SidecarMerge merge;
  pugi::xml_document document;
  // The full mode keeps comments, processing instructions, the declaration and the doctype, and
  // the second flag keeps text that is only white space. The parser's defaults would drop these,
  // and they would be missing from the saved file.
  const unsigned flags = pugi::parse_full | pugi::parse_ws_pcdata;
  pugi::xml_parse_result result = document.load_buffer(
      existing.data(), existing.size(), flags, pugi::encoding_auto);
  if (!result) {
    merge.error = std::string("the sidecar is not well-formed XML (") +
                  result.description() + ")";
    return merge;
  }
  pugi::xml_node rdf = FindRdf(document, 0);
  if (!rdf) {
    merge.error = "the sidecar has no rdf:RDF element";
    return merge;
  }
  RemoveOwned(rdf, 0);
  pugi::xml_node description;
  // The first Description directly under RDF receives the whole position; any others have only
  // lost their old values.
  for (pugi::xml_node child : rdf.children()) {
    if (IsElement(child, kRdfNs, "Description")) {
      description = child;
      break;
    }
  }
  if (!description) {
    // The new element takes the prefix RDF itself has, which is known to be bound to the right
    // namespace here: r:RDF gets r:Description with r:about.
    std::string rdf_prefix(Prefix(rdf.name()));
    const std::string name =
        rdf_prefix.empty() ? "Description" : rdf_prefix + ":Description";
    description = rdf.append_child(name.c_str());
    description.append_attribute(
        (rdf_prefix.empty() ? "about" : rdf_prefix + ":about").c_str()) = "";
  }
  const std::string prefix = ExifPrefix(description);
  for (const auto& [name, value] : Properties(position)) {
    description.append_attribute((prefix + ":" + name).c_str()) = value.c_str();
  }
  std::ostringstream out;
  // Raw output adds no indentation or line breaks, so the white space kept by the parser is the
  // layout that comes out.
  document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  merge.text = out.str();
  merge.ok = true;
  return merge;
}

}  // namespace rideridu
