// The script lines of the five looks of the Google map page, each written as
// one line of the page, character for character.
#include "google_styles.h"

#include <initializer_list>
#include <vector>

namespace rideridu {
namespace {

using Lines = std::vector<std::string_view>;

// The raw string ends at )x", so the text itself stops at "StyledMapType(" with the parenthesis
// still open. The lines after it in a style supply the array of rules and the name, and the last
// of them closes the call with ");". A style that begins with this line must therefore bring that
// ending itself.
constexpr std::string_view kOpeningWithSpaces =
    R"x(var styledMapType = new google.maps.StyledMapType()x";
// Differs from the line above only in the spaces around the equals sign. Both forms are kept
// because each block is reproduced character for character; using one for all styles would change
// the bytes of the page.
constexpr std::string_view kOpeningWithoutSpaces =
    R"x(var styledMapType=new google.maps.StyledMapType()x";
// Option line A: the road map first, "MyStyle" offered beside the four types.
constexpr std::string_view kOptionLineA =
    R"x(var options ={mapTypeId:GM.MapTypeId.ROADMAP,mapTypeControlOptions:{mapTypeIds:["satellite","roadmap","hybrid","terrain","MyStyle"]})x";

// The road lines of styles 3 and 4: each road class draws its label outline in
// the colour of its surface.
const Lines kRoadLines = {
    R"x({featureType:"road.local",elementType:"geometry",stylers:[{color:"#ffff00"}]},)x",
    R"x({featureType:"road.local",elementType:"geometry.stroke",stylers:[{color:"#000000"}]},)x",
    R"x({featureType:"road.local",elementType:"labels.text.fill",stylers:[{color:"#000000"}]},)x",
    R"x({featureType:"road.local",elementType:"labels.text.stroke",stylers:[{color:"#ffff00"}]},)x",
    R"x({featureType:"road.arterial", elementType:"geometry",stylers:[{color:"#00a000" }]},)x",
    R"x({featureType:"road.arterial", elementType:"geometry.stroke",stylers:[{color:"#000000"},{weight:2}]},)x",
    R"x({featureType:"road.arterial",elementType:"labels.text.fill",stylers:[{color:"#000000"}]},)x",
    R"x({featureType:"road.arterial",elementType:"labels.text.stroke",stylers:[{color:"#00a000"}]},)x",
    R"x({featureType:"road.highway", elementType:"geometry",stylers:[{color:"#ff6060"}]},)x",
    R"x({featureType:"road.highway", elementType:"geometry.stroke",stylers:[{color:"#ff0000"},{weight:2}]},)x",
    R"x({featureType:"road.highway",elementType:"labels.text.fill",stylers:[{color:"#000000"}]},)x",
    R"x({featureType:"road.highway",elementType:"labels.text.stroke",stylers:[{color:"#ff6060"}]},)x",
    R"x({featureType:"road.highway.controlled_access", elementType:"geometry",stylers:[{color:"#0060ff" }]},)x",
    R"x({featureType:"road.highway.controlled_access",elementType:"geometry.stroke",stylers:[{color:"#0000ff"},{weight:2}]},)x",
    R"x({featureType:"road.highway.controlled_access",elementType:"labels.text.fill",stylers:[{color:"#000000"}]},)x",
    R"x({featureType:"road.highway.controlled_access",elementType:"labels.text.stroke",stylers:[{color:"#0060ff"}]},)x",
    R"x({featureType:"water",elementType:"geometry.fill",stylers:[{color:"#9bd1fe"}]},)x",
    R"x({featureType:"transit.line",elementType:"geometry",stylers:[{color:"#00008f"}]},)x",
};

// Puts the parts together in the order given, so that styles 3 and 4 can share kRoadLines: style 3
// becomes 2 + 18 + 2 = 22 lines and style 4 becomes 2 + 18 + 3 = 23. It runs while the program's
// static objects are being set up, and within one source file these are built from top to bottom.
// kRoadLines must therefore stay above the styles that use it, or they would be joined from a
// vector not yet built.
Lines Join(std::initializer_list<Lines> parts) {
  Lines joined;
  // Only the views are copied, not the characters. They point into string literals, which last as
  // long as the program, so the joined lists never outlive their text.
  for (const Lines& part : parts)
    joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// Style 0: hybrid satellite map; its trailing comma is closed by the page.
const Lines kSatellite = {R"x(var options ={mapTypeId:GM.MapTypeId.HYBRID,)x"};

// Style 1: "Urban Contrast".
const Lines kHighContrast = {
    kOpeningWithSpaces,
    R"x([{featureType:"all",stylers:[{lightness:35},{saturation:-50},{gamma:0.10}]}],{name:"Urban Contrast"});)x",
    kOptionLineA,
};

// Style 2: "Retro Style".
const Lines kRetro = {
    kOpeningWithoutSpaces,
    R"x([{elementType:"geometry",stylers:[{color:"#ebe3cd"}]},)x",
    R"x({elementType:"labels.text.fill",stylers:[{color:"#523735"}]},{elementType:"labels.text.stroke",stylers:[{color:"#f5f1e6"}]},)x",
    R"x({featureType:"administrative",elementType:"geometry.stroke",stylers:[{color:"#c9b2a6"}]},)x",
    R"x({featureType:"administrative.land_parcel",elementType:"geometry.stroke",stylers:[{color:"#dcd2be"}]},)x",
    R"x({featureType:"administrative.land_parcel",elementType:"labels.text.fill",stylers:[{color:"#ae9e90"}]},)x",
    R"x({featureType:"landscape.natural",elementType:"geometry",stylers:[{color:"#dfd2ae"}]},)x",
    R"x({featureType:"poi",elementType:"geometry",stylers:[{color:"#dfd2ae"}]},)x",
    R"x({featureType:"poi",elementType:"labels.text.fill",stylers:[{color:"#93817c"}]},)x",
    R"x({featureType:"poi.park",elementType:"geometry.fill",stylers:[{color:"#a5b076"}]},)x",
    R"x({featureType:"poi.park",elementType:"labels.text.fill",stylers:[{color:"#447530"}]},)x",
    R"x({featureType:"road",elementType:"geometry",stylers:[{color:"#f5f1e6"}]},)x",
    R"x({featureType:"road.arterial",elementType:"geometry",stylers:[{color:"#fdfcf8"}]},)x",
    R"x({featureType:"road.highway",elementType:"geometry",stylers:[{color:"#f8c967"}]},)x",
    R"x({featureType:"road.highway",elementType:"geometry.stroke",stylers:[{color:"#e9bc62"}]},)x",
    R"x({featureType:"road.highway.controlled_access",elementType:"geometry",stylers:[{color:"#e98d58"}]},)x",
    R"x({featureType:"road.highway.controlled_access",elementType:"geometry.stroke",stylers:[{color:"#db8555"}]},)x",
    R"x({featureType:"road.local",elementType:"labels.text.fill",stylers:[{color:"#806b63"}]},)x",
    R"x({featureType:"transit.line",elementType:"geometry",stylers:[{color:"#dfd2ae"}]},)x",
    R"x({featureType:"transit.line",elementType:"labels.text.fill",stylers:[{color:"#8f7d77"}]},)x",
    R"x({featureType:"transit.line",elementType:"labels.text.stroke",stylers:[{color:"#ebe3cd"}]},)x",
    R"x({featureType:"transit.station",elementType:"geometry",stylers:[{color:"#dfd2ae"}]},)x",
    R"x({featureType:"water",elementType:"geometry.fill",stylers:[{color:"#9bd1fe"}]},)x",
    R"x({featureType:"water",elementType:"labels.text.fill",stylers:[{color:"#92998d"}]}],{name:"Retro Style"});)x",
    kOptionLineA,
};

// Style 3: "Roads and Labels".
const Lines kRoadsLabelled = Join({
    {kOpeningWithSpaces,
     R"x([{featureType:"all",stylers:[{lightness:35}]},{stylers:[{saturation:-50},{gamma:0.20}]},)x"},
    kRoadLines,
    {R"x({featureType:"water",elementType:"labels.text.fill",stylers:[{color:"#92998d"}]}],{name:"Roads and Labels"});)x",
     kOptionLineA},
});

// Style 4: "Roads (no labels)": as 3 with every label off and the map-type
// control as a bar at the top centre.
const Lines kRoadsNoLabels = Join({
    {kOpeningWithSpaces,
     R"x([{featureType:"all",stylers:[{lightness:35}]},{stylers:[{saturation:-50},{gamma:0.20}]},{elementType: "labels","stylers": [{visibility: "off"}]},)x"},
    kRoadLines,
    {R"x({featureType:"water",elementType:"labels.text.fill",stylers:[{color:"#92998d"}]}],{name:"Roads (no labels)"});)x",
     R"x(var options ={mapTypeId:GM.MapTypeId.ROADMAP,mapTypeControlOptions:{style: google.maps.MapTypeControlStyle.HORIZONTAL_BAR,)x",
     R"x(position: google.maps.ControlPosition.TOP_CENTER,mapTypeIds:["satellite","roadmap","hybrid","terrain","MyStyle"]})x"},
});

}  // namespace

// The span points into the constant vectors above and stays valid for the rest of the run; nothing
// is copied and the caller frees nothing. Those vectors are filled during start-up, so the
// function must not be called from another source file's static initialiser, which may run before
// them.
std::span<const std::string_view> GoogleStyleBlock(int style) {
  // Every block ends with the options object still open, so the page has to go on with more
  // options and the closing brace. Style 0 ends just after a comma, while styles 1 to 4 end after
  // the inner brace of mapTypeControlOptions, without one. Text that follows a styled block must
  // therefore begin with a comma. A new style has to end in the same way as styles 1 to 4, since
  // the page tells the two kinds apart only by whether the style number is above 0.
  switch (style) {
    case 1:
      return kHighContrast;
    case 2:
      // The first rules name no feature type and so colour the whole map; those after them refine
      // single features. Google Maps applies rules in the order listed, so moving the general ones
      // down would paint over the special ones.
      return kRetro;
    case 3:
      return kRoadsLabelled;
    case 4:
      // The rule that hides labels stands before the shared road lines. Those set only colours and
      // weights, never a visibility, so their label colours do not bring the labels back.
      return kRoadsNoLabels;
    // Takes style 0 as well as any number out of range, so the returned block is never empty once
    // start-up is done.
    default:
      return kSatellite;
  }
}

}  // namespace rideridu
