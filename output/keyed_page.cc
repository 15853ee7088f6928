// The pieces the Google and Bing pages share.
#include "keyed_page.h"

#include "map_page_writer.h"
#include "marker_icons.h"
#include "script_text.h"

namespace rideridu {

std::string KeyedPageHead(std::string_view style_line,
                          std::string_view loader_line,
                          const MapPageOptions& options) {
  std::string out;
  AddLine(out, "<!DOCTYPE html>");
  AddLine(out, "<html>");
  AddLine(out, "<head>");
  AddLine(out, style_line);
  AddLine(out, loader_line);
  AddLine(out, "<script>");
  AddLine(out, "");
  AddLine(out, "var iStyle='" +
                   EscapeScriptText(
                       options.pins_url_prefix +
                       std::string(MarkerIconFile(options.marker_type))) +
                   "'");
  AddLine(out, "");
  AddLine(out, "mkr=[];");
  return out;
}

std::string MarkerLineTexts(const std::string& name,
                            const PhotoPosition& position) {
  return "var t=new Object();t.tim=\"" + EscapeScriptText(position.time) +
         "\";t.cam=\"" + EscapeScriptText(position.camera) + "\";t.msg=\"" +
         EscapeScriptText(name) + "\";t.lat=";
}

int StyleInRange(int style, int count) {
  return style >= 0 && style < count ? style : 0;
}

}  // namespace rideridu
