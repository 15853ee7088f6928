// The pieces the Google and Bing pages share.
#include "keyed_page.h"

#include "escape.h"
#include "marker_icons.h"
#include "page_templates.h"
#include "sweep/position_text.h"
#include "track_lines.h"

namespace rideridu {

// The text stops right after "t.lat=", so the caller has to append the latitude next. Each value
// stands between double quotes in the script, where an unescaped quote in a camera or file name
// would end the string early.
std::string MarkerLineTexts(const MarkerRecord& record) {
  return "var t=new Object();t.tim=\"" + EscapeScriptText(record.time) +
         "\";t.cam=\"" + EscapeScriptText(record.camera) + "\";t.msg=\"" +
         EscapeScriptText(record.name) + "\";t.lat=";
}

// Asks whether an altitude was recorded, not what it is: a photo at exactly 0 still gives a
// number.
std::string ScriptAltitude(const MarkerRecord& record) {
  return record.altitude_centimetres
             ? CentimetresText(*record.altitude_centimetres)
             : kNoAltitudeText;
}

void SetKeyedPageSlots(PageTemplate& page, const OutputOptions& options) {
  page.Set("KEY", PercentEncodeQueryValue(options.key))
      .Set("ICON",
           EscapeScriptText(options.pins_url_prefix +
                            std::string(MarkerIconFile(options.marker_type))))
      .Set("DISTANCE_STEP", PageFragment(embedded::kDistanceStepScript))
      .Set("HAVERSINE", PageFragment(embedded::kHaversineScript))
      .Section("PATH", options.show_path)
      .Section("TRACK", options.track != nullptr)
      .Set("TRACK_LINES",
           options.track ? TrackLinesScript(*options.track) : std::string());
}

// With a count of 4, style 3 stays and 4 or -1 becomes 0.
int StyleInRange(int style, int count) {
  return style >= 0 && style < count ? style : 0;
}

}  // namespace rideridu
