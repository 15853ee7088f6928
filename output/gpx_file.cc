// The GPX 1.1 waypoint file written from the marker sweep.
#include "gpx_file.h"

#include "atomic_file.h"
#include "map_page_writer.h"
#include "position_text.h"
#include "xml_text.h"

namespace rideridu {
namespace {

bool Digits(std::string_view text, size_t at, size_t n, int& value) {
  value = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<std::string> GpxTime(const std::string& datetime,
                                   const std::string& offset) {
  // "YYYY:MM:DD HH:MM:SS"
  int year, month, day, hour, minute, second;
  if (datetime.size() != 19 || datetime[4] != ':' || datetime[7] != ':' ||
      datetime[10] != ' ' || datetime[13] != ':' || datetime[16] != ':' ||
      !Digits(datetime, 0, 4, year) || !Digits(datetime, 5, 2, month) ||
      !Digits(datetime, 8, 2, day) || !Digits(datetime, 11, 2, hour) ||
      !Digits(datetime, 14, 2, minute) || !Digits(datetime, 17, 2, second)) {
    return std::nullopt;
  }
  if (year < 1 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59) {
    return std::nullopt;
  }
  std::string time = datetime.substr(0, 10) + "T" + datetime.substr(11);
  time[4] = '-';
  time[7] = '-';
  // "+HH:MM"; anything else leaves the time without a zone.
  int offset_hours, offset_minutes;
  if (offset.size() == 6 && (offset[0] == '+' || offset[0] == '-') &&
      offset[3] == ':' && Digits(offset, 1, 2, offset_hours) &&
      Digits(offset, 4, 2, offset_minutes) && offset_hours <= 14 &&
      offset_minutes <= 59) {
    time += offset;
  }
  return time;
}

std::string GpxHead() {
  std::string out;
  AddLine(out, R"(<?xml version="1.0" encoding="UTF-8"?>)");
  AddLine(
      out,
      R"(<gpx version="1.1" creator="Rideridu 2.06" xmlns="http://www.topografix.com/GPX/1/1">)");
  return out;
}

std::string GpxWaypoint(const std::string& name,
                        const PhotoPosition& position) {
  std::string out;
  AddLine(out, "<wpt lat=\"" + LatitudeText(position) + "\" lon=\"" +
                   LongitudeText(position) + "\">");
  if (const auto altitude = AltitudeText(position)) {
    AddLine(out, "<ele>" + *altitude + "</ele>");
  }
  if (const auto time = GpxTime(position.datetime, position.offset)) {
    AddLine(out, "<time>" + *time + "</time>");
  }
  AddLine(out, "<name>" + XmlText(name) + "</name>");
  AddLine(out, "</wpt>");
  return out;
}

std::string GpxTail() { return "</gpx>\r\n"; }

OutputResult WriteGpxFile(const std::filesystem::path& folder,
                          const std::vector<std::string>& file_names,
                          PhotoReader& reader, PhotoPosition& position,
                          const SweepProgress& progress) {
  OutputResult result;
  result.file_name = kGpxFileName;
  result.path = folder / kGpxFileName;
  AtomicFile file(result.path);
  file.Write(GpxHead());
  const SweepResult sweep = SweepMarkers(
      file_names, folder, reader, position,
      [&](int, const std::string& name, const PhotoPosition& p) {
        file.Write(GpxWaypoint(name, p));
      },
      progress);
  FinishOutput(sweep, static_cast<int>(file_names.size()), file, GpxTail(), "",
               std::string("Cannot create ") + kGpxFileName, result);
  return result;
}

}  // namespace rideridu
