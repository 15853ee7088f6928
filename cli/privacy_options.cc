// Privacy options of the output commands.
#include "cli/privacy_options.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "geotag/track_input.h"  // ParseDecimal

namespace rideridu::cli {
namespace {

// A plain decimal with spaces around it, read as track files are.
std::optional<double> Number(std::string_view text) {
  double value = 0;
  if (!ParseDecimal(text, value)) return std::nullopt;
  return value;
}

constexpr const char* kZoneForm =
    "give LAT,LON,RADIUS_M: degrees north and east and a radius in metres, "
    "e.g. 48.137,11.575,300";

}  // namespace

// Splits at the commas, then converts and range-checks the three fields. Both ways zones come in,
// the option and the file, go through here, so they accept the same text.
std::optional<PrivacyZone> ParsePrivacyZone(std::string_view text) {
  const size_t first = text.find(',');
  // With no first comma this stays npos, so the one test below refuses text with no comma as well
  // as with one.
  const size_t second =
      first == std::string_view::npos ? first : text.find(',', first + 1);
  // Exactly two commas are required: "48.137,11.575" and "1,2,3,4" both give nullopt.
  if (second == std::string_view::npos ||
      text.find(',', second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  const auto latitude = Number(text.substr(0, first));
  // For "48.137,11.575,300" the commas are at 6 and 13, so this takes 13 - 6 - 1 = 6 characters
  // from 7: "11.575".
  const auto longitude = Number(text.substr(first + 1, second - first - 1));
  const auto radius = Number(text.substr(second + 1));
  // The empty optionals are tested first, because the range tests dereference them. Exactly 90 and
  // 180 degrees pass; a radius of 0 does not.
  if (!latitude || !longitude || !radius || std::fabs(*latitude) > 90 ||
      std::fabs(*longitude) > 180 || *radius <= 0) {
    return std::nullopt;
  }
  return PrivacyZone{*latitude, *longitude, *radius};
}

std::vector<PrivacyZone> ReadPrivacyZones(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("Cannot read the zones file " + file);
  std::vector<PrivacyZone> zones;
  std::string line;
  // Skipped lines are counted too, so the number in the error is the line's place in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    // getline leaves the carriage return of a CRLF file; a blank line would otherwise be parsed as
    // a zone and refused.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const std::optional<PrivacyZone> zone = ParsePrivacyZone(line);
    if (!zone) {
      throw std::runtime_error(file + ", line " + std::to_string(number) +
                               ": not a zone (" + kZoneForm + ")");
    }
    zones.push_back(*zone);
  }
  return zones;
}

// The callbacks hold `options` by reference, so it must outlive the parsing of the command line.
void AddPrivacyOptions(CLI::App* command, PrivacyOptions& options) {
  const std::string group = "Sharing";
  command
      ->add_option_function<std::vector<std::string>>(
          "--hide-zone",
          [&options](const std::vector<std::string>& texts) {
            for (const std::string& text : texts) {
              // Dereferenced untested: CLI11 runs the check below on every text before it calls
              // this function.
              options.zones.push_back(*ParsePrivacyZone(text));
            }
          },
          "Leave out every photograph within RADIUS_M metres of LAT,LON (your "
          "home, say), and cut the path and the track there; the zone itself "
          "is never written. Repeat for several")
      ->type_name("LAT,LON,RADIUS_M")
      ->allow_extra_args(false)
      ->check([](const std::string& text) -> std::string {
        // To CLI11 an empty string means valid; other text is the error message.
        return ParsePrivacyZone(text) ? "" : kZoneForm;
      })
      ->group(group);
  command
      ->add_option_function<std::string>(
          "--hide-zones",
          [&options](const std::string& file) {
            try {
              // The whole file is read before the first push_back, so a bad line adds no zones
              // from it.
              for (const PrivacyZone& zone : ReadPrivacyZones(file)) {
                options.zones.push_back(zone);
              }
            } catch (const std::runtime_error& e) {
              // Rethrown as a CLI11 parse error, so it is handled like a wrong option value.
              throw CLI::ValidationError("--hide-zones", e.what());
            }
          },
          "Zones from FILE, one LAT,LON,RADIUS_M a line (# starts a comment)")
      ->type_name("FILE")
      ->group(group);
  command
      ->add_option("--coarsen", options.coarsen_km,
                   "Move every position to the centre of its cell in a grid "
                   "of KM kilometres (photos in one cell share a place), and "
                   "leave out altitudes")
      ->type_name("KM")
      ->check(CLI::PositiveNumber)
      ->group(group);
  command
      ->add_flag("--no-names", options.no_names,
                 "Call the photographs Photo 1 to Photo N, without file "
                 "names or links to them")
      ->group(group);
  command
      ->add_flag("--no-times", options.no_times,
                 "Leave out the dates and times taken")
      ->group(group);
  command->add_flag("--no-camera", options.no_camera, "Leave out the camera")
      ->group(group);
}

}  // namespace rideridu::cli
