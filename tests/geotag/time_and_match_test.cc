// Photo times in their zones, the camera clock's correction, matching against
// a track and the zone hint, each checked against a hand computation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "geotag/clock_correction.h"
#include "geotag/photo_time.h"
#include "geotag/track_match.h"
#include "geotag/zone_hint.h"

namespace rideridu {
namespace {

int64_t Utc(const char* text) { return *ParseUtcTime(text); }

PhotoPosition Taken(const char* datetime, const char* offset = "",
                    const char* subsec = "") {
  PhotoPosition p;
  p.datetime = datetime;
  p.offset = offset;
  p.subsec = subsec;
  return p;
}

TimeZone Berlin() {
  std::string error;
  std::optional<TimeZone> zone = TimeZone::Load("Europe/Berlin", error);
  EXPECT_TRUE(zone) << error;
  return zone ? *zone : TimeZone::Fixed(0);
}

TEST(PhotoTimeTest, ReadsEachPhotoInTheRightZone) {
  ZoneChoice system_only;
  system_only.system = TimeZone::Fixed(-5 * 60);
  ZoneChoice berlin;
  berlin.option = Berlin();
  ZoneChoice fixed;
  fixed.option = TimeZone::Fixed(60);
  struct Case {
    PhotoPosition photo;
    const ZoneChoice* zones;
    const char* utc;
    ZoneSource source;
  } cases[] = {
      // The photograph's own offset wins over --zone.
      {Taken("2024:06:15 12:00:00", "+02:00"), &fixed, "2024-06-15T10:00:00Z",
       ZoneSource::kPhoto},
      {Taken("2024:06:15 12:00:00", "", "25"), &berlin,
       "2024-06-15T10:00:00.250Z", ZoneSource::kOption},
      {Taken("2024:01:15 12:00:00"), &berlin, "2024-01-15T11:00:00Z",
       ZoneSource::kOption},
      // A camera left on winter time in summer: a fixed zone keeps +01:00.
      {Taken("2024:06:15 12:00:00"), &fixed, "2024-06-15T11:00:00Z",
       ZoneSource::kOption},
      {Taken("2024:06:15 12:00:00", "   :  "), &system_only,
       "2024-06-15T17:00:00Z", ZoneSource::kSystem},
      // The autumn hour that occurs twice is taken in summer time; the
      // spring hour that never occurs with the offset before it.
      {Taken("2024:10:27 02:30:00"), &berlin, "2024-10-27T00:30:00Z",
       ZoneSource::kOption},
      {Taken("2024:03:31 02:30:00"), &berlin, "2024-03-31T01:30:00Z",
       ZoneSource::kOption},
  };
  for (const Case& c : cases) {
    std::optional<PhotoTime> t = PhotoTimeOf(c.photo, *c.zones);
    ASSERT_TRUE(t) << c.photo.datetime;
    EXPECT_EQ(UtcText(t->utc_ms), c.utc) << c.photo.datetime;
    EXPECT_EQ(t->source, c.source) << c.photo.datetime;
  }
  EXPECT_FALSE(PhotoTimeOf(Taken("0000:00:00 00:00:00"), berlin));
  EXPECT_FALSE(PhotoTimeOf(Taken(""), berlin));
}

TEST(PhotoTimeTest, ZoneRulesAgreeWithTheDatabaseBeyondItsTable) {
  // After its last transition a zone follows the rule at the end of its file.
  std::optional<TimeZone> rule =
      TimeZone::FromRule("CET-1CEST,M3.5.0,M10.5.0/3");
  ASSERT_TRUE(rule);
  const TimeZone berlin = Berlin();
  for (const char* t : {"2024-03-31T00:59:59Z", "2024-03-31T01:00:00Z",
                        "2024-10-27T00:59:59Z", "2024-10-27T01:00:00Z",
                        "2024-07-01T00:00:00Z", "2024-12-01T00:00:00Z"}) {
    EXPECT_EQ(rule->OffsetAt(Utc(t) / 1000), berlin.OffsetAt(Utc(t) / 1000))
        << t;
  }
  EXPECT_EQ(berlin.OffsetAt(Utc("2090-07-01T00:00:00Z") / 1000), 7200);
  std::string error;
  EXPECT_FALSE(TimeZone::Load("../../etc/passwd", error));
  EXPECT_FALSE(TimeZone::Load("Europe/Nowhere", error));
}

TEST(ClockCorrectionTest, ParsesOffsetsAndFitsDrift) {
  EXPECT_EQ(ParseClockOffset("+00:01:30"), 90'000);
  EXPECT_EQ(ParseClockOffset("-00:00:45.5"), -45'500);
  EXPECT_EQ(ParseClockOffset("-1:30"), -5'400'000);
  EXPECT_EQ(ParseClockOffset("90"), 90'000);
  EXPECT_FALSE(ParseClockOffset("00:61:00"));
  EXPECT_FALSE(ParseClockOffset("1:2:3:4"));
  EXPECT_FALSE(ParseClockOffset("+-5"));

  // A camera 90 s fast: its 10:01:30 is the true 10:00:00.
  EXPECT_EQ(
      ClockCorrection::Offset(90'000).Correct(Utc("2024-06-15T10:01:30Z")),
      Utc("2024-06-15T10:00:00Z"));
  // Two sync photos a day apart: 10 s fast, then 20 s fast. Halfway the
  // camera is 15 s fast.
  std::optional<ClockCorrection> drift = ClockCorrection::FromSync(
      {{Utc("2024-06-15T12:00:10Z"), Utc("2024-06-15T12:00:00Z")},
       {Utc("2024-06-16T12:00:20Z"), Utc("2024-06-16T12:00:00Z")}});
  ASSERT_TRUE(drift);
  EXPECT_EQ(drift->Correct(Utc("2024-06-16T00:00:15Z")),
            Utc("2024-06-16T00:00:00Z"));
  EXPECT_NEAR(drift->DriftSecondsPerDay(), 10.0, 0.01);
  EXPECT_FALSE(ClockCorrection::FromSync(
      {{Utc("2024-06-15T12:00:10Z"), Utc("2024-06-15T12:00:00Z")},
       {Utc("2024-06-15T12:00:10Z"), Utc("2024-06-15T13:00:00Z")}}));
}

// Points each minute from 10:00 to 10:10, moving north 0.001° and up 1 m a
// minute; then none until 11:00; then 11:00 to 11:05.
TrackPoints TestTrack() {
  TrackPoints points;
  const int64_t start = Utc("2024-06-15T10:00:00Z");
  for (int m = 0; m <= 10; ++m) {
    points.push_back({start + m * 60'000, 481000000 + m * 10000, 115000000,
                      50000 + m * 100});
  }
  for (int m = 60; m <= 65; ++m) {
    points.push_back({start + m * 60'000, 482000000, 116000000, kNoAltitude});
  }
  return points;
}

TEST(TrackMatchTest, PlacesTimesByHandComputation) {
  const TrackPoints track = TestTrack();
  MatchOptions options;
  options.max_gap_ms = 1'800'000;
  struct Case {
    const char* utc;
    MatchKind kind;
    int32_t latitude_e7;
    int32_t altitude_cm;
    int64_t gap_ms;
  } cases[] = {
      {"2024-06-15T10:03:05Z", MatchKind::kExact, 481030000, 50300, 5000},
      // 10:03:30 is halfway from 10:03 to 10:04: 48.1035°, 503.5 m.
      {"2024-06-15T10:03:30Z", MatchKind::kInterpolated, 481035000, 50350,
       30000},
      // 10:07:45 is three quarters of the way from 10:07 to 10:08.
      {"2024-06-15T10:07:45Z", MatchKind::kInterpolated, 481077500, 50775,
       15000},
      {"2024-06-15T10:30:00Z", MatchKind::kOutside, 0, kNoAltitude, 1'200'000},
      {"2024-06-15T09:59:55Z", MatchKind::kExact, 481000000, 50000, 5000},
      {"2024-06-15T09:58:00Z", MatchKind::kOutside, 0, kNoAltitude, 120'000},
      {"2024-06-15T11:06:00Z", MatchKind::kOutside, 0, kNoAltitude, 60'000},
  };
  for (const Case& c : cases) {
    const TrackMatch m = MatchTime(track, Utc(c.utc), options);
    EXPECT_EQ(m.kind, c.kind) << c.utc;
    EXPECT_EQ(m.gap_ms, c.gap_ms) << c.utc;
    if (c.kind != MatchKind::kOutside) {
      EXPECT_EQ(m.place.latitude_e7, c.latitude_e7) << c.utc;
      EXPECT_EQ(m.place.longitude_e7, 115000000) << c.utc;
      EXPECT_EQ(m.place.altitude_cm, c.altitude_cm) << c.utc;
    }
  }
  // The gap of 50 minutes is crossed only when --max-gap allows it; the
  // altitude is left out when an end of the line has none.
  options.max_gap_ms = 3'600'000;
  const TrackMatch across =
      MatchTime(track, Utc("2024-06-15T10:35:00Z"), options);
  EXPECT_EQ(across.kind, MatchKind::kInterpolated);
  EXPECT_EQ(across.place.latitude_e7, 481550000);
  EXPECT_EQ(across.place.longitude_e7, 115500000);
  EXPECT_FALSE(across.place.HasAltitude());
  options.max_outside_ms = 180'000;
  const TrackMatch before =
      MatchTime(track, Utc("2024-06-15T09:58:00Z"), options);
  EXPECT_EQ(before.kind, MatchKind::kTrackEnd);
  EXPECT_EQ(before.place.latitude_e7, 481000000);
}

TEST(TrackMatchTest, TheTimeIndexFindsWhatAPlainSearchFinds) {
  TrackPoints track;
  for (int i = 0; i < 1000; ++i) {
    track.push_back(
        {i * 7'000LL + (i % 3) * 1000, i * 10, i * 10, kNoAltitude});
  }
  const std::vector<int64_t> index = BuildTimeIndex(track);
  MatchOptions options;
  options.exact_ms = 500;
  for (int64_t t = -10'000; t < 7'010'000; t += 997) {
    const TrackMatch plain = MatchTime(track, t, options);
    const TrackMatch indexed = MatchTime(track, t, options, &index);
    ASSERT_EQ(plain.kind, indexed.kind) << t;
    ASSERT_EQ(plain.gap_ms, indexed.gap_ms) << t;
    ASSERT_EQ(plain.place, indexed.place) << t;
  }
}

TEST(TrackMatchTest, InterpolatesAcrossTheAntimeridian) {
  TrackPoints track = {{0, 0, 1799000000, kNoAltitude},
                       {60'000, 0, -1799000000, kNoAltitude}};
  const TrackMatch m = MatchTime(track, 45'000, MatchOptions{});
  EXPECT_EQ(m.place.longitude_e7, -1799500000);
  EXPECT_NEAR(DistanceMetres(0, 0, 0, 10'000'000), 111195, 1);
}

TEST(ZoneHintTest, FindsTheShiftThatPlacesMostPhotos) {
  const TrackPoints track = TestTrack();
  // Photos taken 10:01..10:09 UTC by a camera at UTC+02:00 whose times were
  // read as UTC: they come out two hours late.
  std::vector<int64_t> read_as_utc;
  for (int m = 1; m <= 9; ++m) {
    read_as_utc.push_back(Utc("2024-06-15T12:00:00Z") + m * 60'000);
  }
  read_as_utc.push_back(Utc("2024-06-20T12:00:00Z"));  // another day
  std::optional<ZoneShift> shift =
      FindZoneShift(track, read_as_utc, MatchOptions{});
  ASSERT_TRUE(shift);
  EXPECT_EQ(shift->minutes, -120);
  EXPECT_EQ(shift->placed, 9u);
  // Most photos placed already: no hint.
  for (int64_t& t : read_as_utc) t -= 7'200'000;
  EXPECT_FALSE(FindZoneShift(track, read_as_utc, MatchOptions{}));
}

}  // namespace
}  // namespace rideridu
