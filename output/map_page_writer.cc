// The page file around the sweep, shared by the Google and Bing pages.
#include "map_page_writer.h"

#include "atomic_file.h"
#include "exif/errors.h"

namespace rideridu {

OutputResult WriteMapPage(const std::filesystem::path& folder,
                          const std::string& file_name,
                          const std::vector<std::string>& file_names,
                          const std::string& head,
                          const MarkerLineFn& marker_line,
                          const std::string& tail, std::string_view map_name,
                          PhotoReader& reader, PhotoPosition& position,
                          const SweepProgress& progress) {
  OutputResult result;
  result.file_name = file_name;
  result.path = folder / file_name;
  // Created before the sweep, so an unwritable folder is reported at once.
  AtomicFile page(result.path);
  page.Write(head);
  // Each marker's line goes to the page as the sweep reaches it, so the lines stand in sweep order
  // and are not collected in memory.
  const SweepResult sweep = SweepMarkers(
      file_names, folder, reader, position,
      [&](int index, const std::string& name, const PhotoPosition& p) {
        page.Write(marker_line(index, name, p));
      },
      progress);
  // The tail is handed over, not written here, because FinishOutput decides from the sweep whether
  // there is a page at all. The count passed is that of the listed files, not of the markers.
  FinishOutput(sweep, static_cast<int>(file_names.size()), page, tail,
               "A file \"" + file_name +
                   "\" has been created in the folder containing the "
                   "photographs",
               "Cannot create " + std::string(map_name) + " Map", result);
  return result;
}

void AddLine(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

// The page's dx carries the total from one turn of the loop to the next, so it must be 0 before
// the loop: legs of 120 and 80 metres give 120 and then 200. The first marker has none before it
// and is skipped.
void AddRunningDistanceLine(std::string& out) {
  AddLine(out,
          "if (i>0) "
          "{mkr[i].dis=dx+haversine(mkr[i-1].lat,mkr[i-1].lng,mkr[i].lat,mkr[i]"
          ".lng);dx=mkr[i].dis};");
}

// The calls below make up one script function and depend on their order: the second opens its
// brace and the last closes it.
void AddHaversineFunction(std::string& out) {
  AddLine(out, "function haversine(lat0,lng0,lat1,lng1)");
  AddLine(out,
          " {var R=1000*6371.071;var rlat1=lat0*(Math.PI/180);var "
          "rlat2=lat1*(Math.PI/180);var difflat=rlat2-rlat1;var "
          "difflon=(lng1-lng0)*(Math.PI/180);");
  // One degree of latitude along a meridian comes to about 111196.17 metres.
  AddLine(out,
          "var "
          "d=2*R*Math.asin(Math.sqrt(Math.sin(difflat/2)*Math.sin(difflat/"
          "2)+Math.cos(rlat1)*Math.cos(rlat2)*Math.sin(difflon/"
          "2)*Math.sin(difflon/2)));");
  // Here parseInt cuts the fraction and does not round, so 111196.17 returns 111196.
  AddLine(out, "return parseInt(d);}");
}

}  // namespace rideridu
