// A track file read in large blocks, with its first bytes available before
// the reader is chosen; and the sink that takes its points and problems.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "geotag/track_point.h"

namespace rideridu {

class TrackInput {
 public:
  // Throws FileError when the file cannot be opened or is not a regular file.
  explicit TrackInput(const std::filesystem::path& path);
  TrackInput(const TrackInput&) = delete;
  TrackInput& operator=(const TrackInput&) = delete;
  ~TrackInput();

  // Up to `size` first bytes of the file; they are still given by Read.
  std::string_view Head(size_t size);
  // Fills `buffer` with up to `size` bytes; 0 at the end. Throws FileError.
  size_t Read(char* buffer, size_t size);
  // Bytes handed out by Read so far.
  uint64_t position() const { return position_; }
  const std::string& name() const { return name_; }

 private:
  size_t ReadFile(char* buffer, size_t size);

  int fd_ = -1;
  std::string name_;
  std::string head_;
  size_t head_used_ = 0;
  uint64_t position_ = 0;
};

// Collects the points of one file and names the points it cannot use. Only
// the first few problems of a file are kept; the rest are counted.
class TrackSink {
 public:
  static constexpr size_t kKeptProblems = 20;

  TrackSink(TrackPoints& points, std::vector<TrackProblem>& problems,
            std::string file)
      : points_(points), problems_(problems), file_(std::move(file)) {}

  // Adds the point when its position can be; names it at `where` otherwise.
  void Add(const TrackPoint& point, std::string_view where_kind,
           uint64_t where);
  void Problem(std::string_view where_kind, uint64_t where, std::string reason);
  // A problem of the whole file ("not a track this program reads").
  void FileProblem(std::string reason);

  size_t added() const { return added_; }
  size_t problem_count() const { return problem_count_; }
  const std::string& file() const { return file_; }

 private:
  TrackPoints& points_;
  std::vector<TrackProblem>& problems_;
  std::string file_;
  size_t added_ = 0;
  size_t problem_count_ = 0;
};

// Degrees as a fixed-point number of 10^-7 degrees, rounded; false for a
// number that is not finite.
bool DegreesToE7(double degrees, int32_t& e7);

// A decimal number with white space around it and nothing else, read the same
// whatever the locale ("+" and a leading "." are taken too).
bool ParseDecimal(std::string_view text, double& value);
// Metres as hundredths, rounded; false beyond a thousand kilometres.
bool MetresToCm(double metres, int32_t& cm);

// The same two readings straight from the text, as GPX writes its numbers
// (plain decimals): degrees as 10^-7 degrees and metres as hundredths, the
// digits beyond rounded half away from zero. A text in another form (an
// exponent, say) goes through ParseDecimal.
bool ParseDegreesE7(std::string_view text, int32_t& e7);
bool ParseMetresCm(std::string_view text, int32_t& cm);

}  // namespace rideridu
