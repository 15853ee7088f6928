// A track's lines: broken at gaps in time, thinned only for drawing.
#include "output/track_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rideridu {
namespace {

// Each line as "lat,lat,...", in ten-millionths of a degree.
std::vector<std::string> Lines(const TrackPoints& points, TrackDetail detail) {
  std::vector<std::string> lines;
  VisitTrackLines(points, detail,
                  {.begin_line = [&] { lines.emplace_back(); },
                   .point =
                       [&](const TrackPoint& p) {
                         if (!lines.back().empty()) lines.back() += ',';
                         lines.back() += std::to_string(p.latitude_e7);
                       },
                   .end_line = [] {}});
  return lines;
}

TEST(TrackLinesTest, BreakAtGapsAndThinOnlyForDrawing) {
  // 0.00001° of latitude is about 1.1 m, 0.0001° about 11 m.
  TrackPoints points = {
      {0, 100, 0},         {1'000, 200, 0},        {2'000, 1200, 0},
      {3'000, 1300, 0},    // ends the first line: kept however near
      {3'000 + kTrackLineGapMs + 1, 5000, 0},  // a line of one point
      {10'000'000, 9000, 0}, {10'001'000, 9000, 0},  // two at one place
  };
  EXPECT_EQ(Lines(points, TrackDetail::kEveryPoint),
            (std::vector<std::string>{"100,200,1200,1300", "5000",
                                      "9000,9000"}));
  // Drawn: the point 1 m on is dropped, the last of a line stays, and lines
  // that thin to less than two points are left out.
  EXPECT_EQ(Lines(points, TrackDetail::kDrawn),
            (std::vector<std::string>{"100,1200,1300", "9000,9000"}));
  EXPECT_TRUE(Lines({}, TrackDetail::kEveryPoint).empty());
}

}  // namespace
}  // namespace rideridu
