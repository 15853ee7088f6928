// The sweep's progress line on a terminal.
#include "cli/progress_line.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace rideridu::cli {
namespace {

constexpr std::chrono::milliseconds kFirstDraw{500};
constexpr std::chrono::milliseconds kRedraw{100};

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

void ProgressLine::Update(size_t read, size_t with_position, size_t skipped) {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  if (now - start_ < kFirstDraw || now - last_draw_ < kRedraw) return;
  last_draw_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // Carriage return and erase-to-end: the line rewrites itself in place.
  const std::string line =
      "\r\x1B[K" + Text(read, with_position, skipped, seconds);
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
