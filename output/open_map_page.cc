// The Open map page: Leaflet and Leaflet.markercluster inlined, tile layers
// that serve pages opened from disk, one data row per marker, and a script
// that orders, measures, clusters and draws them.
#include "open_map_page.h"

#include <array>
#include <stdexcept>

#include "escape.h"
#include "kml_file.h"
#include "leaflet_assets.h"
#include "marker_icons.h"
#include "page_template.h"
#include "page_templates.h"
#include "photo_link.h"
#include "position_text.h"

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

void AddLine(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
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

std::string OpenMapDateTime(const MarkerRecord& record) {
  return record.taken ? ShownDateTime(*record.taken) : record.datetime_text;
}

OpenMapWriter::OpenMapWriter(const MapPageOptions& options, bool order_by_time,
                             std::string title)
    : options_(options),
      order_by_time_(order_by_time),
      title_(std::move(title)) {
  if (!options.tile_url.empty()) {
    tiles_ = "[['Map'," + TemplateString(options.tile_url) +
             ",{maxZoom:19,attribution:'" +
             EscapeScriptText(options.tile_attribution) + "'}]]";
  } else {
    tiles_ = "[";
    for (const TileProvider& provider : kTileProviders) {
      if (tiles_.size() > 1) tiles_ += ",";
      tiles_ += std::string("['") + provider.name + "','" + provider.url +
                "'," + provider.options + "]";
    }
    tiles_ += "]";
  }
}

std::string OpenMapWriter::Head() {
  const MapPageOptions& options = options_;
  const std::string_view icon = MarkerIconPng(options.marker_type);
  const auto [width, height] = PngSize(icon);
  const bool pin = MarkerIconIsPin(options.marker_type);

  std::string out;
  AddLine(out, "<!DOCTYPE html>");
  AddLine(out, "<html>");
  AddLine(out, "<head>");
  AddLine(out, "<meta charset=\"utf-8\">");
  AddLine(out,
          "<meta name=\"viewport\" content=\"width=device-width, "
          "initial-scale=1\">");
  AddLine(out, "<title>" + EscapeHtmlText(title_) + "</title>");
  AddLine(out, "<!--");
  out += ReplaceAll(std::string(embedded::kLeafletLicences), "\n", "\r\n");
  AddLine(out, "-->");
  AddLine(out, "<style>");
  out += LeafletStyle();
  out += "\r\n";
  out += embedded::kMarkerClusterStyle;
  out += "\r\n";
  out += embedded::kMarkerClusterDefaultStyle;
  out += "\r\n";
  AddLine(out,
          "html,body,#map{height:100%;margin:0;padding:0}"
          "#offline{position:absolute;z-index:1000;top:10px;left:50%;"
          "transform:translateX(-50%);background:#fff8d0;border:1px solid "
          "#c8b040;border-radius:4px;padding:4px 10px;font:13px Arial,"
          "sans-serif}"
          ".photo-popup img{display:block;max-width:320px;max-height:320px;"
          "margin-bottom:6px;cursor:zoom-in}");
  AddLine(out, "</style>");
  AddLine(out, "<script>");
  out += embedded::kLeafletScript;
  AddLine(out, "");
  AddLine(out, "</script>");
  AddLine(out, "<script>");
  out += embedded::kMarkerClusterScript;
  AddLine(out, "");
  AddLine(out, "</script>");
  AddLine(out, "</head>");
  AddLine(out, "<body>");
  AddLine(out, "<div id=\"map\"></div>");
  AddLine(out,
          "<div id=\"offline\" hidden>The background map needs a network "
          "connection; the markers, photos and path work without it.</div>");
  AddLine(out, "<script>");
  AddLine(out, "var TILES=" + tiles_ + ";");
  AddLine(out, "var ICON={iconUrl:'" + PngDataUri(icon) + "',iconSize:[" +
                   std::to_string(width) + "," + std::to_string(height) +
                   "],iconAnchor:[" + std::to_string(width / 2) + "," +
                   std::to_string(pin ? height : height / 2) +
                   "],popupAnchor:[0," +
                   std::to_string(pin ? -height : -height / 2) + "]};");
  AddLine(
      out,
      std::string("var SHOW_PATH=") + (options.show_path ? "true" : "false") +
          ";var ORDER_BY_TIME=" + (order_by_time_ ? "true" : "false") +
          ";var CLUSTER_ABOVE=" + std::to_string(kOpenMapClusterAbove) + ";");
  AddLine(out, "</script>");
  // One row per marker: latitude, longitude, altitude (null when none), name,
  // camera, date-time, and the photo's address relative to the page. As JSON
  // the browser reads 10,000 rows faster than as a script; the texts hold
  // neither "<" nor a quotation mark, so they cannot end the element.
  AddLine(out, "<script type=\"application/json\" id=\"rows\">[");
  return out;
}

std::string OpenMapWriter::Record(const MarkerRecord& record) {
  std::string out = record.index == 0 ? "[" : ",[";
  out += MicrodegreesText(record.latitude_microdegrees) + "," +
         MicrodegreesText(record.longitude_microdegrees) + "," +
         (record.altitude_centimetres
              ? CentimetresText(*record.altitude_centimetres)
              : "null") +
         ",\"" + EscapeScriptText(record.name) + "\",\"" +
         EscapeScriptText(record.camera) + "\",\"" +
         EscapeScriptText(OpenMapDateTime(record)) + "\",\"" +
         PhotoUrl(record.link) + "\"]\r\n";
  return out;
}

std::string OpenMapWriter::Tail() {
  std::string out;
  AddLine(out, "]</script>");
  AddLine(out, "<script>");
  AddLine(out,
          "var D=JSON.parse(document.getElementById('rows').textContent);");
  AddLine(out,
          "var mkr=D.map(function(a,i){return {lat:a[0],lng:a[1],alt:a[2],"
          "msg:a[3],cam:a[4],tim:a[5],file:a[6],dis:0,at:i};});");
  // Photographs with a date-time first, oldest first; those without keep
  // their file-name order at the end.
  AddLine(out,
          "var dated=/^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$/;"
          "if (ORDER_BY_TIME) mkr.sort(function(p,q){var a=dated.test(p.tim),"
          "b=dated.test(q.tim);if (a!==b) return a?-1:1;"
          "if (a&&p.tim!==q.tim) return p.tim<q.tim?-1:1;return p.at-q.at;});");
  AddLine(out, "var dx=0;for (var i=0;i<mkr.length;i++){");
  AddLine(out, PageFragment(embedded::kDistanceStepScript));
  AddLine(out, "}");
  AddLine(
      out,
      "function PopupHtml(m){return '<div class=\"photo-popup\"><a "
      "href=\"'+m.file+'\" target=\"_blank\" title=\"Open the photo at full "
      "size\"><img src=\"'+m.file+'\" alt=\"'+m.msg+'\"></a><b>'+m.msg+"
      "'</b><br>Camera: '+m.cam+'<br>Date-time: '+m.tim+'<br>Latitude: "
      "<b>'+m.lat+'</b><br>Longitude: <b>'+m.lng+'</b><br>Altitude: "
      "<b>'+(m.alt===null?'---':m.alt+' m')+'</b><br>Distance: "
      "<b>'+(Math.round(m.dis)/1000).toFixed(3)+' km</b></div>';}");
  AddLine(out,
          "var map=L.map('map');var layers={};var offline=document."
          "getElementById('offline');");
  // The line on the missing background map shows while tiles fail and goes
  // as soon as one loads.
  AddLine(out,
          "TILES.forEach(function(t,i){var layer=L.tileLayer(t[1],t[2]);"
          "layer.on('tileerror',function(){offline.hidden=false;});"
          "layer.on('tileload',function(){offline.hidden=true;});"
          "layers[t[0]]=layer;if (i===0) layer.addTo(map);});");
  AddLine(out,
          "if (TILES.length>1) L.control.layers(layers,null,{collapsed:true})."
          "addTo(map);if (navigator.onLine===false) offline.hidden=false;");
  // Large folders are grouped in chunks, so the page stays responsive while
  // they are clustered; one popup serves every marker and gets its content
  // (and so its photo) only when it opens.
  AddLine(out,
          "var icon=L.icon(ICON);var clustered=mkr.length>CLUSTER_ABOVE;"
          "var group=clustered?L.markerClusterGroup({chunkedLoading:true,"
          "chunkInterval:250,chunkDelay:1,chunkProgress:function(done,total)"
          "{if (done===total) Ready();}}):L.featureGroup();");
  AddLine(out,
          "var markers=mkr.map(function(m,i){var marker=L.marker([m.lat,m.lng],"
          "{icon:icon});marker.row=i;return marker;});");
  AddLine(out,
          "var popup=L.popup({maxWidth:340,minWidth:200});"
          "function ShowPopup(i){popup.row=i;popup.setLatLng(markers[i]."
          "getLatLng()).setContent(PopupHtml(mkr[i])).openOn(map);var img="
          "popup.getElement().querySelector('img');img.onload=function(){"
          "popup.update();};}");
  AddLine(out, "group.on('click',function(e){ShowPopup(e.layer.row);});");
  AddLine(out,
          "if (mkr.length) map.fitBounds(L.latLngBounds(mkr.map(function(m)"
          "{return [m.lat,m.lng];})),{padding:[30,30],maxZoom:16});"
          "else map.setView([0,0],2);");
  AddLine(out,
          "window.openMap={map:map,layers:layers,group:group,markers:markers,"
          "mkr:mkr,popup:popup,ShowPopup:ShowPopup,route:null,"
          "clustered:clustered,ready:false};");
  // The path comes once the markers are placed, so they are usable first.
  AddLine(out,
          "function Ready(){if (SHOW_PATH) window.openMap.route=L.polyline("
          "mkr.map(function(m){return [m.lat,m.lng];}),{color:'#ff0000',"
          "weight:3}).addTo(map);window.openMap.ready=true;}");
  AddLine(out,
          "group.addTo(map);if (clustered) {group.addLayers(markers);} else "
          "{markers.forEach(function(m){group.addLayer(m);});Ready();}");
  out += "\r\n";
  AddLine(out, PageFragment(embedded::kHaversineScript));
  AddLine(out, "</script>");
  AddLine(out, "</body>");
  AddLine(out, "</html>");
  return out;
}

OutputResult OpenMapSelect(const PhotoSet& photos,
                           const std::filesystem::path& page,
                           const MapPageOptions& options,
                           const FrameOptions& frame,
                           const SweepControl& control) {
  OpenMapWriter writer(options, frame.order == MarkerOrder::kTime,
                       FolderTitle(photos.root));
  return WriteOutput(
      photos, {page, CreatedInFolderLine(page), "Cannot create Open Map"},
      writer, frame, control);
}

}  // namespace rideridu
