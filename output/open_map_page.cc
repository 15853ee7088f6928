// The Open map page: Leaflet and Supercluster inlined, tile layers that serve
// pages opened from disk, the photographs as columns of numbers and texts, and
// the page's own script, style and markup from templates/.
#include "open_map_page.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

#include "date_range.h"
#include "escape.h"
#include "leaflet_assets.h"
#include "marker_icons.h"
#include "page_templates.h"
#include "photo_link.h"
#include "thumbnails.h"
#include "track_lines.h"

namespace rideridu {
namespace {

struct TileProvider {
  const char* name;
  const char* url;
  const char* options;  // a script object literal, attribution included
};

// These providers serve tiles to pages opened from disk, which send no
// Referer; the OpenStreetMap servers refuse such requests. Each attribution is
// the one its provider's terms ask for.
constexpr std::array<TileProvider, 5> kTileProviders = {{
    {"CARTO Voyager",
     "https://{s}.basemaps.cartocdn.com/rastertiles/voyager/{z}/{x}/{y}{r}.png",
     "{subdomains:'abcd',maxZoom:20,attribution:'&copy; <a "
     "href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a> "
     "contributors &copy; <a href=\"https://carto.com/attributions\">CARTO</"
     "a>'}"},
    {"CARTO Positron",
     "https://{s}.basemaps.cartocdn.com/light_all/{z}/{x}/{y}{r}.png",
     "{subdomains:'abcd',maxZoom:20,attribution:'&copy; <a "
     "href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a> "
     "contributors &copy; <a href=\"https://carto.com/attributions\">CARTO</"
     "a>'}"},
    {"CARTO Dark Matter",
     "https://{s}.basemaps.cartocdn.com/dark_all/{z}/{x}/{y}{r}.png",
     "{subdomains:'abcd',maxZoom:20,attribution:'&copy; <a "
     "href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a> "
     "contributors &copy; <a href=\"https://carto.com/attributions\">CARTO</"
     "a>'}"},
    {"Esri World Imagery",
     "https://server.arcgisonline.com/ArcGIS/rest/services/World_Imagery/"
     "MapServer/tile/{z}/{y}/{x}",
     "{maxZoom:19,attribution:'Tiles &copy; Esri &mdash; Source: Esri, "
     "i-cubed, USDA, USGS, AEX, GeoEye, Getmapping, Aerogrid, IGN, IGP, "
     "UPR-EGP, and the GIS User Community'}"},
    {"OpenTopoMap", "https://{s}.tile.opentopomap.org/{z}/{x}/{y}.png",
     "{subdomains:'abc',maxZoom:17,attribution:'Map data: &copy; <a "
     "href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a> "
     "contributors, <a href=\"http://viewfinderpanoramas.org\">SRTM</a> | "
     "Map style: &copy; <a href=\"https://opentopomap.org\">OpenTopoMap</a> "
     "(<a href=\"https://creativecommons.org/licenses/by-sa/3.0/\">"
     "CC-BY-SA</a>)'}"},
}};

constexpr char kBase64[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 |
                       static_cast<uint8_t>(bytes[i + 1]) << 8 |
                       static_cast<uint8_t>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6)
      out += kBase64[v >> shift & 63];
  }
  if (i < bytes.size()) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    out += kBase64[v >> 18 & 63];
    out += kBase64[v >> 12 & 63];
    out += i + 1 < bytes.size() ? kBase64[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

std::string PngDataUri(std::string_view png) {
  return "data:image/png;base64," + Base64(png);
}

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(std::string_view png) {
  auto be32 = [&](size_t at) {
    return static_cast<int>(static_cast<uint8_t>(png[at]) << 24 |
                            static_cast<uint8_t>(png[at + 1]) << 16 |
                            static_cast<uint8_t>(png[at + 2]) << 8 |
                            static_cast<uint8_t>(png[at + 3]));
  };
  if (png.size() < 24) return {32, 32};
  return {be32(16), be32(20)};
}

std::string ReplaceAll(std::string text, std::string_view from,
                       std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Leaflet's style sheet with its images inside it, so the page fetches
// nothing from beside itself.
std::string LeafletStyle() {
  std::string style(embedded::kLeafletStyle);
  style = ReplaceAll(style, "url(images/layers.png)",
                     "url(" + PngDataUri(embedded::kLayersPng) + ")");
  style = ReplaceAll(style, "url(images/layers-2x.png)",
                     "url(" + PngDataUri(embedded::kLayers2xPng) + ")");
  // Only Leaflet's default marker uses this image, and the page never shows
  // one.
  return ReplaceAll(style, "url(images/marker-icon.png)", "none");
}

// A checked tile template (printable ASCII without quotes, backslashes or
// angle brackets) as a single-quoted script string.
std::string TemplateString(const std::string& url) {
  if (const std::string problem = TileTemplateProblem(url); !problem.empty()) {
    throw std::invalid_argument(problem);
  }
  return "'" + url + "'";
}

}  // namespace

std::string TileTemplateProblem(std::string_view url) {
  const bool https = url.starts_with("https://");
  if (!https && !url.starts_with("http://")) {
    return "the tile address must start with https:// or http://";
  }
  const std::string_view rest = url.substr(https ? 8 : 7);
  if (rest.empty() || rest[0] == '/') {
    return "the tile address has no host name";
  }
  for (char c : url) {
    if (c <= ' ' || c >= 0x7F || c == '"' || c == '\'' || c == '\\' ||
        c == '<' || c == '>' || c == '`') {
      return "the tile address may hold only printable ASCII without spaces, "
             "quotes, backslashes or angle brackets";
    }
  }
  for (const char* needed : {"{z}", "{x}", "{y}"}) {
    if (url.find(needed) == std::string_view::npos) {
      return std::string("the tile address needs {z}, {x} and {y}; ") + needed +
             " is missing";
    }
  }
  for (size_t open = url.find('{'); open != std::string_view::npos;
       open = url.find('{', open + 1)) {
    const std::string_view placeholder = url.substr(open, 3);
    if (placeholder != "{z}" && placeholder != "{x}" && placeholder != "{y}" &&
        placeholder != "{s}" && placeholder != "{r}") {
      return "the tile address may hold only the placeholders {z}, {x}, {y}, "
             "{s} and {r}";
    }
  }
  if (url.find('}') != std::string_view::npos) {
    size_t closes = 0;
    size_t opens = 0;
    for (char c : url) {
      closes += c == '}';
      opens += c == '{';
    }
    if (closes != opens) {
      return "the tile address may hold only the placeholders {z}, {x}, {y}, "
             "{s} and {r}";
    }
  }
  return "";
}

namespace {

// A Leaflet icon's options for the marker icon `marker_type`.
std::string IconLiteral(int marker_type) {
  const std::string_view icon = MarkerIconPng(marker_type);
  const auto [width, height] = PngSize(icon);
  const bool pin = MarkerIconIsPin(marker_type);
  return "{iconUrl:'" + PngDataUri(icon) + "',iconSize:[" +
         std::to_string(width) + "," + std::to_string(height) +
         "],iconAnchor:[" + std::to_string(width / 2) + "," +
         std::to_string(pin ? height : height / 2) + "],popupAnchor:[0," +
         std::to_string(pin ? -height : -height / 2) + "]}";
}

// The settings script: tile layers, the marker icon, the path switch and where
// the thumbnails are.
std::string Settings(const OutputOptions& options) {
  std::string tiles;
  if (!options.tile_url.empty()) {
    tiles = "[['Map'," + TemplateString(options.tile_url) +
            ",{maxZoom:19,attribution:'" +
            EscapeScriptText(options.tile_attribution) + "'}]]";
  } else {
    tiles = "[";
    for (const TileProvider& provider : kTileProviders) {
      if (tiles.size() > 1) tiles += ",";
      tiles += std::string("['") + provider.name + "','" + provider.url + "'," +
               provider.options + "]";
    }
    tiles += "]";
  }
  return "var TILES=" + tiles + ";\nvar ICON=" +
         IconLiteral(options.marker_type) +
         ";\nvar SHOW_PATH=" + (options.show_path ? "true" : "false") +
         ";\nvar THUMBS='" + kThumbnailFolder + "/';";
}

// What the page draws besides the photographs, only when there is any: the
// track's lines (TRACK: each line latitude, longitude, latitude, ... in
// ten-millionths of a degree) and the marker groups (GROUPS: name and icon
// of each).
std::string OverlaySettings(const OutputOptions& options,
                            const MarkerGroups* groups) {
  std::string out;
  if (options.track) {
    out += "\nvar TRACK=" + TrackLinesScript(*options.track) + ";";
  }
  if (groups && !groups->names.empty()) {
    out += "\nvar GROUPS=[";
    for (size_t i = 0; i < groups->names.size(); ++i) {
      if (i) out += ',';
      out += "{name:'" + EscapeScriptText(groups->names[i]) +
             "',icon:" + IconLiteral(groups->marker_types[i]) + "}";
    }
    out += "];";
  }
  return out;
}

// Whether the page can take the shown name from the photo's address: the
// address less its extension, in characters that neither markup references
// nor percent-encoding change. Most names are, and leaving them out makes the
// page about a fifth smaller.
bool NameFollowsLink(const MarkerRecord& p) {
  const size_t dot = p.link.rfind('.');
  const size_t slash = p.link.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      p.link.starts_with('/')) {
    return false;
  }
  return p.name == std::string_view(p.link).substr(0, dot) &&
         std::all_of(p.link.begin(), p.link.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-' ||
                  c == '~' || c == '/';
         });
}

// The photographs as columns (see templates/open_map.js). Texts that are not
// addresses carry markup references and \u escapes only, and addresses are
// percent-encoded, so no text can end the element or the string.
void WritePhotoColumns(std::span<const MarkerRecord> photos,
                       std::span<const std::string> thumbnail_keys,
                       const MarkerGroups* groups, const PageSink& write) {
  std::string out;
  auto column = [&](const char* name, auto value) {
    out += out.empty() ? "{\"" : ",\n\"";
    out += name;
    out += "\":[";
    for (size_t i = 0; i < photos.size(); ++i) {
      if (i) out += ',';
      value(photos[i]);
      if (out.size() > (1 << 20)) {
        write(out);
        out.clear();
        out.push_back(' ');  // not empty: the next column starts with a comma
      }
    }
    out += ']';
  };
  std::map<std::string, int> camera_numbers;
  std::vector<const std::string*> cameras;
  for (const MarkerRecord& p : photos) {
    if (camera_numbers.emplace(p.camera, cameras.size()).second) {
      cameras.push_back(&p.camera);
    }
  }
  column("lat", [&](const MarkerRecord& p) {
    out += std::to_string(p.latitude_microdegrees);
  });
  column("lng", [&](const MarkerRecord& p) {
    out += std::to_string(p.longitude_microdegrees);
  });
  column("alt", [&](const MarkerRecord& p) {
    out += p.altitude_centimetres ? std::to_string(*p.altitude_centimetres)
                                  : "null";
  });
  column("t", [&](const MarkerRecord& p) {
    out += std::to_string(DateTimeNumber(p.taken));
  });
  column("cam", [&](const MarkerRecord& p) {
    out += std::to_string(camera_numbers.at(p.camera));
  });
  column("n", [&](const MarkerRecord& p) {
    out += NameFollowsLink(p) ? "0" : '"' + EscapeScriptText(p.name) + '"';
  });
  column("p",
         [&](const MarkerRecord& p) { out += '"' + PhotoUrl(p.link) + '"'; });
  column("th", [&](const MarkerRecord& p) {
    out += '"';
    const size_t i = static_cast<size_t>(&p - photos.data());
    if (i < thumbnail_keys.size() && thumbnail_keys[i].size() == 16)
      out += thumbnail_keys[i];
    out += '"';
  });
  if (groups && !groups->names.empty()) {
    column("g", [&](const MarkerRecord& p) {
      const size_t i = static_cast<size_t>(&p - photos.data());
      out += std::to_string(i < groups->of_record.size() ? groups->of_record[i]
                                                         : 0);
    });
  }
  out += ",\n\"cams\":[";
  for (size_t i = 0; i < cameras.size(); ++i) {
    if (i) out += ',';
    out += '"' + EscapeScriptText(*cameras[i]) + '"';
  }
  out += "]}";
  write(out);
}

void WriteEmbeddedThumbnails(std::span<const std::string> jpegs,
                             const PageSink& write) {
  write("[");
  for (size_t i = 0; i < jpegs.size(); ++i) {
    write(i ? ",\n\"" : "\"");
    write(Base64(jpegs[i]));
    write("\"");
  }
  write("]");
}

}  // namespace

void WriteOpenMapPage(const OutputOptions& options, const std::string& title,
                      std::span<const MarkerRecord> records,
                      std::span<const std::string> thumbnail_keys,
                      std::span<const std::string> thumbnail_jpegs,
                      const PageSink& write, const MarkerGroups* groups) {
  PageTemplate page(embedded::kOpenMapTemplate, LineEnds::kAsWritten);
  // Settings() throws for a bad tile template.
  page.Set("SETTINGS", Settings(options) + OverlaySettings(options, groups))
      .Set("TITLE", EscapeHtmlText(title))
      .Set("LICENCES", std::string(embedded::kLeafletLicences))
      .Set("LEAFLET_STYLE", LeafletStyle())
      .Set("PAGE_STYLE", std::string(embedded::kOpenMapStyle))
      .Set("LEAFLET_SCRIPT", std::string(embedded::kLeafletScript))
      .Set("CLUSTER_SCRIPT", std::string(embedded::kSuperclusterScript))
      .Set("PHOTO_COUNT", std::to_string(records.size()))
      .Set("CLUSTER_SERVICE", std::string(embedded::kOpenMapClusterScript))
      .Set("PAGE_SCRIPT", std::string(embedded::kOpenMapScript))
      .SetStream("PHOTOS",
                 [&](const PageSink& sink) {
                   WritePhotoColumns(records, thumbnail_keys, groups, sink);
                 })
      .SetStream("THUMBNAILS", [&](const PageSink& sink) {
        if (options.embed_thumbnails) {
          WriteEmbeddedThumbnails(thumbnail_jpegs, sink);
        } else {
          sink("[]");
        }
      });
  page.Write(write);
}

OpenMapWriter::OpenMapWriter(const OutputOptions& options,
                             const std::filesystem::path& page_folder,
                             std::string title)
    : options_(options),
      page_folder_(page_folder.empty() ? "." : page_folder),
      title_(std::move(title)) {}

std::string OpenMapWriter::Head() {
  Settings(options_);  // a bad tile template ends the run before the sweep
  return "";
}

std::string OpenMapWriter::Record(const MarkerRecord& record) {
  records_.push_back(record);
  return "";
}

std::string OpenMapWriter::Tail() {
  // The thumbnails first: the page names each by its key.
  std::vector<ThumbnailJob> jobs;
  jobs.reserve(records_.size());
  for (const MarkerRecord& record : records_) {
    // The sweep does not look for a photograph's own thumbnail (a read the
    // other outputs do not need): the thumbnail maker finds it.
    jobs.push_back({record.photo_path, record.link, std::nullopt});
  }
  const ThumbnailRun thumbnails = UpdateThumbnails(page_folder_, jobs);
  std::vector<std::string> jpegs;
  if (options_.embed_thumbnails) {
    jpegs.reserve(records_.size());
    for (const std::string& key : thumbnails.keys) {
      jpegs.push_back(ReadThumbnail(page_folder_, key));
    }
  }
  std::string page;
  WriteOpenMapPage(options_, title_, records_, thumbnails.keys, jpegs,
                   [&](std::string_view bytes) { page += bytes; });
  page_bytes_ = page.size();
  return page;
}

OutputResult OpenMapSelect(const PhotoSet& photos,
                           const std::filesystem::path& file,
                           const OutputOptions& options,
                           const SweepControl& control) {
  OpenMapWriter writer(options, file.parent_path(), FolderTitle(photos.root));
  OutputResult result =
      WriteOutput(photos, {file, true, "Cannot create Open Map"}, writer,
                  options.frame, control);
  if (result.written && options.embed_thumbnails &&
      writer.page_bytes() > kOpenMapLargePageBytes) {
    result.message += "\nWarning: the page is " +
                      std::to_string(writer.page_bytes() / 1'000'000) +
                      " MB, with the thumbnails of " +
                      std::to_string(writer.photo_count()) +
                      " photos inside it; many mail services refuse files "
                      "this large.";
  }
  return result;
}

}  // namespace rideridu
