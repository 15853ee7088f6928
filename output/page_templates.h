// The pages' own text, compiled into the program at build time from
// output/templates/ (PageTemplate fills their slots).
#pragma once

#include <string_view>

namespace rideridu::embedded {

extern const std::string_view kGooglePageTemplate;
extern const std::string_view kBingPageTemplate;
// The running-distance step of a marker loop, and the haversine function it
// calls (radius 6371.071 km, whole metres): the same in every page.
extern const std::string_view kHaversineScript;
extern const std::string_view kDistanceStepScript;

}  // namespace rideridu::embedded
