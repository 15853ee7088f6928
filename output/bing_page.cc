// The Bing map page: head, one script line per pushpin, and the GetMap
// function with the chosen style's map lines.
#include "bing_page.h"

#include <array>

#include "exif/number_format.h"
#include "keyed_page.h"
#include "map_page_writer.h"
#include "position_text.h"
#include "script_text.h"

namespace rideridu {
namespace {

constexpr int kBingStyleCount = 4;

constexpr std::array<const char*, kBingStyleCount> kFileNames = {
    "BingSatelliteMap.htm", "BingDefaultRoadMap.htm", "BingCustomRoadMap.htm",
    "OSMap.htm"};

constexpr const char* kControl = "https://www.bing.com/api/maps/mapcontrol";

constexpr const char* kMapOpening =
    R"(map=new MM.Map("#MapDiv",{bounds:box,supportedMapTypes:[MM.MapTypeId.road,MM.MapTypeId.aerial,MM.MapTypeId.ordnanceSurvey,)";

// The second map line of styles 0, 1 and 3, which differ only in the map
// type shown first.
std::string MapTypesLine(std::string_view first_type) {
  return "MM.MapTypeId.canvasDark,MM.MapTypeId.canvasLight,MM.MapTypeId."
         "birdseye,"
         "MM.MapTypeId.grayscale],disableStreetside: "
         "true,mapTypeId:MM.MapTypeId." +
         std::string(first_type) + "});";
}

int ValidStyle(int style) { return StyleInRange(style, kBingStyleCount); }

void AddMapLines(std::string& out, int style) {
  switch (style) {
    case 1:
      AddLine(out, kMapOpening);
      AddLine(out, MapTypesLine("road"));
      break;
    case 2:
      AddLine(
          out,
          R"(var newStyle={"version":"1.0","settings":{"landColor":"#dedede",shadedReliefVisible:true},elements:{mapElement:{strokeColor:"#000000",labelColor:"#000000"},vegetation:{fillColor:"#dec380"},park:{fillColor:"#9caf4c"},)");
      AddLine(
          out,
          R"(water:{fillColor:"#89cdff"},transportation: {strokeColor: "#000000", fillColor: "#ffff00"},controlledAccessHighway: {strokeColor: "#0000ff", fillColor: "#0060ff"},highway: {strokeColor: "#ff0000", fillColor: "#ff6060"},)");
      AddLine(
          out,
          R"(majorRoad: {strokeColor: "#000000", fillColor: "#00a000"},arterialRoad: {strokeColor: "#000080",fillColor: "#80a080"},railway: {strokeColor: "#000000", fillColor: "#0000ff"},structure:{fillColor:"#8f8f8f"},)");
      AddLine(out,
              std::string(R"(sand:{fillColor: "#ffcf00"}}};)") + kMapOpening);
      AddLine(out,
              "MM.MapTypeId.birdseye],disableStreetside:true,customMapStyle:"
              "newStyle,mapTypeId:MM.MapTypeId.customMapStyle});");
      break;
    case 3:
      AddLine(out, kMapOpening);
      AddLine(out, MapTypesLine("ordnanceSurvey"));
      break;
    default:
      AddLine(out, kMapOpening);
      AddLine(out, MapTypesLine("aerial"));
      break;
  }
}

}  // namespace

std::string BingMapFileName(int style) { return kFileNames[ValidStyle(style)]; }

std::string BingCoordinate(const std::string& text) {
  return FormatNumber(ParseDecimal(text, '.'), "####.00000", '.');
}

std::string BingPageHead(const MapPageOptions& options) {
  // The map element is "MapDiv"; ids are case-sensitive, so the style names it
  // so, or the map stays 0 pixels high.
  return KeyedPageHead(
      "<style>#MapDiv{height:100%;}html,body{height:100%;margin:0;padding:0;}"
      "</style>",
      std::string("<script type=\"text/javascript\" src=\"") + kControl +
          "?callback=GetMap&key=" + PercentEncodeQueryValue(options.key) +
          "\" async defer></script>",
      options);
}

std::string BingMarkerLine(int index, const std::string& name,
                           const PhotoPosition& position) {
  // Everything that can fail is worked out before the line is returned.
  const std::string latitude = BingCoordinate(LatitudeText(position));
  const std::string longitude = BingCoordinate(LongitudeText(position));
  return MarkerLineTexts(name, position) + latitude + ";t.lng=" + longitude +
         ";t.dis=0;t.icon=iStyle;t.alt=" +
         AltitudeText(position).value_or(kNoAltitude) + ";mkr[" +
         std::to_string(index) + "]=t;\r\n";
}

std::string BingPageTail(const MapPageOptions& options) {
  std::string out;
  AddLine(out, "");
  AddLine(out,
          "function GetMap(){var MM=Microsoft.Maps;var maxLat=mkr[0].lat;var "
          "minLat=mkr[0].lat;var maxLong=mkr[0].lng;var minLong=mkr[0].lng; "
          "var dx=0;");
  AddLine(out,
          "for (var i=0;i<mkr.length;i++){if "
          "(mkr[i].lat>maxLat){maxLat=mkr[i].lat}else "
          "if(mkr[i].lat<minLat){minLat=mkr[i].lat}");
  AddLine(out,
          "if (mkr[i].lng>maxLong){maxLong=mkr[i].lng} else if "
          "(mkr[i].lng<minLong){minLong=mkr[i].lng}}");
  AddLine(out,
          "box=new MM.LocationRect.fromEdges(maxLat,minLong,minLat,maxLong);");
  AddMapLines(out, ValidStyle(options.style));
  AddLine(out,
          "infobox=new "
          "MM.Infobox(map.getCenter(),{visible:false,maxWidth:700,maxHeight:"
          "400});");
  AddLine(out,
          "infobox.setMap(map);for (var i=0;i<mkr.length;i++){var loc=new "
          "MM.Location(mkr[i].lat,mkr[i].lng);");
  AddRunningDistanceLine(out);
  AddLine(out, "var pin=new MM.Pushpin(loc,{icon:mkr[i].icon});");
  AddLine(
      out,
      R"(var content="Time: "+mkr[i].tim+"<br>Camera: "+mkr[i].cam+"<br>Latitude: <b>"+mkr[i].lat+"</b><br>Longitude: <b>"+mkr[i].lng+"</b><br>Altitude: <b>"+mkr[i].alt+" metres</b><br>Distance: <b>"+(Math.round(mkr[i].dis)/1000).toFixed(3)+" km</b>";)");
  AddLine(out, "pin.metadata = {title: mkr[i].msg,  description: content};");
  AddLine(
      out,
      R"(MM.Events.addHandler(pin, "click", pushpinClicked);map.entities.push(pin)};)");
  if (options.show_path) {
    AddLine(out,
            "var route=[];for (var i=0;i<mkr.length;i++){var loc=new "
            "MM.Location(mkr[i].lat,mkr[i].lng);route.push(loc)};");
    AddLine(out,
            "var polyPath = new MM.Polyline(route, "
            "{strokeColor:'#ff0000',strokeThickness:3});map.entities.push("
            "polyPath);");
  }
  AddLine(out, "}");
  AddLine(
      out,
      "function pushpinClicked(e){if (e.target.metadata) {infobox.setOptions(");
  AddLine(out,
          "{location: e.target.getLocation(),title: "
          "e.target.metadata.title,description: "
          "e.target.metadata.description,visible: true});}");
  AddLine(out, "}");
  AddHaversineFunction(out);
  AddLine(out, " </script>");
  AddLine(out, "</head>");
  AddLine(out, "<body>");
  AddLine(out, R"(<div id="MapDiv" style="position:relative"></div>)");
  AddLine(out, "</body>");
  AddLine(out, "</html>");
  return out;
}

OutputResult BingMapSelect(const std::filesystem::path& folder,
                           const std::vector<std::string>& file_names,
                           const MapPageOptions& options, PhotoReader& reader,
                           PhotoPosition& position,
                           const SweepProgress& progress) {
  return WriteMapPage(folder, BingMapFileName(options.style), file_names,
                      BingPageHead(options), BingMarkerLine,
                      BingPageTail(options), "Bing", reader, position,
                      progress);
}

}  // namespace rideridu
