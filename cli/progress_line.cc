// The sweep's progress line on a terminal.
#include "cli/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace rideridu::cli {
namespace {

constexpr std::chrono::milliseconds kFirstDraw{500};
constexpr std::chrono::milliseconds kRedraw{100};

// 53627 as "53,627".
std::string Grouped(size_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

}  // namespace

ProgressLine::ProgressLine(bool quiet)
    : enabled_(!quiet && ::isatty(STDERR_FILENO) == 1) {}

std::string ProgressLine::Text(size_t read, size_t with_position,
                               size_t skipped, double seconds) {
  const long rate =
      seconds > 0 ? std::lround(static_cast<double>(read) / seconds) : 0;
  return std::to_string(read) + " read, " + std::to_string(with_position) +
         " with a position, " + std::to_string(skipped) + " skipped, " +
         std::to_string(rate) + " photos/s";
}

std::string ProgressLine::StageText(const char* stage, size_t done,
                                    size_t total) {
  return std::string(stage) + ": " + Grouped(done) + " of " + Grouped(total);
}

void ProgressLine::Update(size_t read, size_t with_position, size_t skipped) {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  if (now - start_ < kFirstDraw || now - last_draw_ < kRedraw) return;
  last_draw_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  Draw(Text(read, with_position, skipped, seconds));
}

void ProgressLine::UpdateStage(const char* stage, size_t done, size_t total) {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  if (now - start_ < kFirstDraw || now - last_draw_ < kRedraw) return;
  last_draw_ = now;
  Draw(StageText(stage, done, total));
}

std::string ProgressLine::Fit(const std::string& text, int columns) {
  // The texts are ASCII: a byte a column. The last column stays free, so
  // that no terminal wraps the line.
  if (columns <= 1 || text.size() < static_cast<size_t>(columns)) return text;
  return text.substr(0, static_cast<size_t>(columns - 1));
}

void ProgressLine::Draw(const std::string& text) {
  // The width is asked at each draw (at most ten a second), so a terminal
  // resized meanwhile (SIGWINCH) gets a line of its new width.
  winsize size{};
  const int columns =
      ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
  // Carriage return and erase-to-end: the line rewrites itself in place.
  const std::string line = "\r\x1B[K" + Fit(text, columns);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  shown_ = true;
}

void ProgressLine::Clear() {
  if (!shown_) return;
  std::fputs("\r\x1B[K", stderr);
  std::fflush(stderr);
  shown_ = false;
  last_draw_ = {};
}

}  // namespace rideridu::cli
