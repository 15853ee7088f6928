// What the Google and Bing pages share: the marker line's texts and numbers,
// the slots of their templates that hold the key and the icon, and the style
// check.
#pragma once

#include <string>

#include "marker_record.h"
#include "output/output_options.h"
#include "page_template.h"

namespace rideridu {

// The start of a marker line, up to "t.lat=": time, camera and name, escaped.
std::string MarkerLineTexts(const MarkerRecord& record);
// The altitude as the script's number, or kNoAltitudeText.
std::string ScriptAltitude(const MarkerRecord& record);

// Sets KEY, ICON, PATH, DISTANCE_STEP and HAVERSINE.
void SetKeyedPageSlots(PageTemplate& page, const OutputOptions& options);

// The style, or 0 when it is outside 0 to count - 1 (a hand-edited settings
// file can hold any number).
int StyleInRange(int style, int count);

}  // namespace rideridu
