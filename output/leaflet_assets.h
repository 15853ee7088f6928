// The files the Open map page carries inside itself, compiled into the program
// at build time: Leaflet with its style sheet, Supercluster, their licences,
// the layer control's images, the page's template, script and style, and the
// twelve marker icons.
#pragma once

#include <string_view>

namespace rideridu::embedded {

extern const std::string_view kLeafletScript;
extern const std::string_view kLeafletStyle;
extern const std::string_view kSuperclusterScript;
extern const std::string_view kLayersPng;
extern const std::string_view kLayers2xPng;
extern const std::string_view kLeafletLicences;
// templates/open_map.html with its {{SLOT}} names, and the page's own script
// and style sheet.
extern const std::string_view kOpenMapTemplate;
extern const std::string_view kOpenMapScript;
extern const std::string_view kOpenMapStyle;
// The clustering service the page starts in a worker (see the script).
extern const std::string_view kOpenMapClusterScript;

// The PNG files of pins/, in marker type order (see MarkerIconFile).
extern const std::string_view kPin0, kPin1, kPin2, kPin3, kPin4, kPin5, kPin6,
    kPin7, kPin8, kPin9, kPin10, kPin11;

}  // namespace rideridu::embedded
