// The Google map page: its template filled with the key, the icon and the
// chosen style block, and one script line per marker.
#include "google_page.h"

#include <array>

#include "google_styles.h"
#include "keyed_page.h"
#include "page_templates.h"
#include "sweep/position_text.h"

namespace rideridu {
namespace {

// Indexed by style number, so the order must match the cases in GoogleStyleBlock. If
// kGoogleStyleCount grew without a name being added here, the new entry would be a null pointer,
// from which no std::string can be made.
constexpr std::array<const char*, kGoogleStyleCount> kFileNames = {
    "GoogleSatelliteMap.htm", "GoogleHighContrastMap.htm",
    "GoogleRetroStyleMap.htm", "Road Map (labelled).htm",
    "RoadMap (no labels).htm"};

int ValidStyle(int style) { return StyleInRange(style, kGoogleStyleCount); }

}  // namespace

std::string GoogleMapFileName(int style) {
  return kFileNames[ValidStyle(style)];
}

GooglePageWriter::GooglePageWriter(const OutputOptions& options)
    : page_(embedded::kGooglePageTemplate), show_path_(options.show_path) {
  const int style = ValidStyle(options.style);
  std::string block;
  // The style lines come without line ends, so each gets the "\r\n" used throughout the page.
  for (std::string_view line : GoogleStyleBlock(style)) {
    block += line;
    block += "\r\n";
  }
  SetKeyedPageSlots(page_, options);
  // Style 0 sets up no styled map type, so the STYLED section is switched on only for styles 1 to
  // 4.
  page_.Set("STYLE_BLOCK", std::move(block)).Section("STYLED", style > 0);
}

std::string GooglePageWriter::Head() { return page_.Head(); }

std::string GooglePageWriter::Record(const MarkerRecord& record) {
  // One record with a break is enough, and the flag then stays set until Tail reads it.
  path_broken_ = path_broken_ || record.path_break;
  // MarkerLineTexts has to end where the latitude value belongs, as the number is joined straight
  // on to it. The finished object is stored at mkr[index], so the indexes decide the order of the
  // markers in the script.
  return MarkerLineTexts(record) +
         MicrodegreesText(record.latitude_microdegrees) +
         ";t.lng=" + MicrodegreesText(record.longitude_microdegrees) +
         ";t.alt=" + ScriptAltitude(record) + ";t.dis=0;t.icon=iStyle;mkr[" +
         std::to_string(record.index) + "]=t;\r\n";
}

std::string GooglePageWriter::Tail() {
  // Whether the path is broken is known only after the last record, so these sections are set here
  // and not in the constructor. It must happen before the template's tail is produced.
  SetPathSections(page_, show_path_, path_broken_);
  return page_.Tail();
}

OutputResult GoogleMapSelect(const PhotoSet& photos,
                             const std::filesystem::path& file,
                             const OutputOptions& options,
                             const SweepControl& control) {
  GooglePageWriter writer(options);
  return WriteOutput(photos, {file, true, "Cannot create Google Map"}, writer,
                     options.frame, control);
}

}  // namespace rideridu
