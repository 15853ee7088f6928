// The Google map page: head, one script line per marker, and the DrawMap
// function with the chosen style block.
#include "google_page.h"

#include <array>

#include "google_styles.h"
#include "keyed_page.h"
#include "map_page_writer.h"
#include "position_text.h"
#include "script_text.h"

namespace rideridu {
namespace {

constexpr std::array<const char*, kGoogleStyleCount> kFileNames = {
    "GoogleSatelliteMap.htm", "GoogleHighContrastMap.htm",
    "GoogleRetroStyleMap.htm", "Road Map (labelled).htm",
    "RoadMap (no labels).htm"};

constexpr const char* kLoader = "https://maps.googleapis.com/maps/api/js";

int ValidStyle(int style) { return StyleInRange(style, kGoogleStyleCount); }

}  // namespace

std::string GoogleMapFileName(int style) {
  return kFileNames[ValidStyle(style)];
}

std::string GooglePageHead(const MapPageOptions& options) {
  return KeyedPageHead(
      "<style>#mapDiv{height:100%;}html,body{height:100%;margin:0;padding:0;}"
      "</style>",
      std::string("<script async defer src=\"") + kLoader +
          "?key=" + PercentEncodeQueryValue(options.key) +
          "&callback=DrawMap\"></script>",
      options);
}

std::string GoogleMarkerLine(int index, const std::string& name,
                             const PhotoPosition& position) {
  return MarkerLineTexts(name, position) + LatitudeText(position) +
         ";t.lng=" + LongitudeText(position) +
         ";t.alt=" + AltitudeText(position).value_or(kNoAltitude) +
         ";t.dis=0;t.icon=iStyle;mkr[" + std::to_string(index) + "]=t;\r\n";
}

std::string GooglePageTail(const MapPageOptions& options) {
  const int style = ValidStyle(options.style);
  std::string out;
  AddLine(out, "");
  AddLine(out, "function DrawMap()");
  AddLine(out, "{var GM = google.maps;var dx=0;");
  for (std::string_view line : GoogleStyleBlock(style)) AddLine(out, line);
  AddLine(out, "};");
  AddLine(
      out,
      R"(var map = new GM.Map(document.getElementById("mapDiv"), options);)");
  AddLine(out, "var bounds = new GM.LatLngBounds();");
  AddLine(out, "var infowindow;");
  AddLine(out, "for (var i=0;i<mkr.length;i++)");
  AddLine(out, "{");
  AddRunningDistanceLine(out);
  AddLine(out,
          "var marker=new "
          "google.maps.Marker({position:mkr[i],map:map,icon:mkr[i].icon});");
  AddLine(
      out,
      R"x((function(i,marker){GM.event.addListener(marker,"click",function())x");
  AddLine(out, "{if (!infowindow){infowindow=new GM.InfoWindow();}");
  AddLine(
      out,
      R"x(infowindow.setContent("<b>"+mkr[i].msg+"</b><p>Camera: "+mkr[i].cam+"<br>Time: <b>"+mkr[i].tim+"</b><br>Latitude: <b>"+mkr[i].lat+"</b><br>Longitude: <b>"+mkr[i].lng+"</b><br>Altitude: <b>"+mkr[i].alt+" m</b><br>Distance: <b>"+(Math.round(mkr[i].dis)/1000).toFixed(3)+" km</b>");)x");
  AddLine(out, "infowindow.open(map,marker);});})(i,marker);");
  AddLine(out,
          "bounds.extend(new "
          "GM.LatLng(mkr[i].lat,mkr[i].lng));}map.fitBounds(bounds);");
  if (style > 0) {
    AddLine(
        out,
        R"(map.mapTypes.set("MyStyle",styledMapType);map.setMapTypeId("MyStyle");)");
  }
  if (options.show_path) {
    AddLine(out,
            "var route=[];for (var i=0;i<mkr.length;i++){route.push(new "
            "GM.LatLng(mkr[i].lat,mkr[i].lng))};");
    AddLine(out,
            "var polyPath=new "
            "GM.Polyline({path:route,geodesic:true,strokeColor:'#ffff00',"
            "strokeOpacity:1.0, strokeWeight:3});");
    AddLine(out, "polyPath.setMap(map);");
  }
  AddLine(out, "}");
  AddLine(out, "");
  AddHaversineFunction(out);
  AddLine(out, "</script>");
  AddLine(out, "</head>");
  AddLine(out, R"(<body><div id="mapDiv"></div>)");
  AddLine(out, "</body>");
  AddLine(out, "</html>");
  return out;
}

OutputResult GoogleMapSelect(const std::filesystem::path& folder,
                             const std::vector<std::string>& file_names,
                             const MapPageOptions& options, PhotoReader& reader,
                             PhotoPosition& position,
                             const SweepProgress& progress) {
  return WriteMapPage(folder, GoogleMapFileName(options.style), file_names,
                      GooglePageHead(options), GoogleMarkerLine,
                      GooglePageTail(options), "Google", reader, position,
                      progress);
}

}  // namespace rideridu
