// The one self-rewriting stderr line that shows a long sweep going on: photos
// read, with a position, skipped, photos a second.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace rideridu::cli {

class ProgressLine {
 public:
  // Shows nothing when `quiet` or when stderr is not a terminal.
  explicit ProgressLine(bool quiet);
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() { Clear(); }

  // Counts so far; drawn once the sweep has run half a second, then at most
  // ten times a second.
  void Update(size_t read, size_t with_position, size_t skipped);
  // A stage after the sweep, by the same rule: "thumbnails: 12,345 of 53,627".
  void UpdateStage(const char* stage, size_t done, size_t total);
  // Wipes the line, so a message can go to stderr; the next Update draws it
  // again.
  void Clear();

  // The line's text, for tests: "1200 read, 800 with a position, 3 skipped,
  // 2400 photos/s".
  static std::string Text(size_t read, size_t with_position, size_t skipped,
                          double seconds);
  static std::string StageText(const char* stage, size_t done, size_t total);
  // `text` cut to fit a terminal `columns` wide (0: of unknown width).
  static std::string Fit(const std::string& text, int columns);

 private:
  using Clock = std::chrono::steady_clock;
  bool enabled_;
  bool shown_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point last_draw_{};

  void Draw(const std::string& text);
};

}  // namespace rideridu::cli
