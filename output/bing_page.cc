// The Bing map page: its template filled with the key, the icon and the
// chosen style's map lines, and one script line per pushpin.
#include "bing_page.h"

#include <array>

#include "keyed_page.h"
#include "page_templates.h"

namespace rideridu {
namespace {

// Builds the map page for one of four styles by filling a template and adding one script line per
// record. The constructor sets what depends on the options, Record adds a pushpin and remembers
// whether the path was broken, and Tail uses that memory, so it must come after the last Record.
// BingMapSelect hands such a writer to WriteOutput together with the photographs and the target
// file.
constexpr int kBingStyleCount = 4;

// Indexed by a style that ValidStyle has put in range, like the table below. A new style needs an
// entry in both, since a missing one would compile and be a null pointer.
constexpr std::array<const char*, kBingStyleCount> kFileNames = {
    "BingSatelliteMap.htm", "BingDefaultRoadMap.htm", "BingCustomRoadMap.htm",
    "OSMap.htm"};

// The map type shown first by the styles that list every type; style 2 has a
// map style of its own.
constexpr std::array<const char*, kBingStyleCount> kFirstMapTypes = {
    "aerial", "road", "", "ordnanceSurvey"};

int ValidStyle(int style) { return StyleInRange(style, kBingStyleCount); }

}  // namespace

std::string BingMapFileName(int style) { return kFileNames[ValidStyle(style)]; }

std::string BingCoordinate(int64_t microdegrees) {
  // Negated as unsigned, because the lowest int64_t has no positive counterpart.
  const uint64_t magnitude = microdegrees < 0
                                 ? 0 - static_cast<uint64_t>(microdegrees)
                                 : static_cast<uint64_t>(microdegrees);
  // Rounds half away from zero: 48123456 becomes 4812346 and is written "48.12346".
  const uint64_t units = (magnitude + 5) / 10;  // hundred-thousandths
  std::string fraction = std::to_string(units % 100000);
  // Leading zeros are restored, so that 42 units give ".00042" and not ".42".
  fraction.insert(0, 5 - fraction.size(), '0');
  const uint64_t whole = units / 100000;
  // A zero whole part is left out, so -123456 gives "-.12346". The sign depends on the rounded
  // value: -4 rounds to nothing and gives ".00000" without a minus.
  return std::string(microdegrees < 0 && units > 0 ? "-" : "") +
         (whole > 0 ? std::to_string(whole) : "") + "." + fraction;
}

BingPageWriter::BingPageWriter(const OutputOptions& options)
    : page_(embedded::kBingPageTemplate), show_path_(options.show_path) {
  const int style = ValidStyle(options.style);
  SetKeyedPageSlots(page_, options);
  page_.Section("CUSTOM_STYLE", style == 2)
      .Section("MAP_TYPES", style != 2)
      .Set("FIRST_MAP_TYPE", kFirstMapTypes[static_cast<size_t>(style)]);
}

std::string BingPageWriter::Head() { return page_.Head(); }

std::string BingPageWriter::Record(const MarkerRecord& record) {
  // Once set, this stays set for the rest of the page.
  path_broken_ = path_broken_ || record.path_break;
  // The latitude follows directly on the text from MarkerLineTexts, which must therefore end where
  // that value belongs.
  return MarkerLineTexts(record) +
         BingCoordinate(record.latitude_microdegrees) +
         ";t.lng=" + BingCoordinate(record.longitude_microdegrees) +
         ";t.dis=0;t.icon=iStyle;t.alt=" + ScriptAltitude(record) + ";mkr[" +
         std::to_string(record.index) + "]=t;\r\n";
}

std::string BingPageWriter::Tail() {
  // Chosen only now, because even the last record may bring the break.
  SetPathSections(page_, show_path_, path_broken_);
  return page_.Tail();
}

OutputResult BingMapSelect(const PhotoSet& photos,
                           const std::filesystem::path& file,
                           const OutputOptions& options,
                           const SweepControl& control) {
  BingPageWriter writer(options);
  return WriteOutput(photos, {file, true, "Cannot create Bing Map"}, writer,
                     options.frame, control);
}

}  // namespace rideridu
