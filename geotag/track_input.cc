// Track files are read without blocking on a FIFO and refused unless they are
// regular files, as photographs are.
#include "geotag/track_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "base/file_error.h"

namespace rideridu {

// Hands a track file's bytes to a reader and turns its numbers into the fixed-point units of a
// track point. TrackInput owns the descriptor; Head buffers the opening bytes so that they can be
// looked at first, and Read drains that buffer before going on to the file, so Head belongs before
// the first Read. TrackSink checks ranges and appends to containers it holds only by reference.
// The text parsers try exact integer arithmetic first and fall back on a double.
TrackInput::TrackInput(const std::filesystem::path& path)
    : name_(path.string()) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) ThrowFileError(errno);
  struct stat info;
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    // The destructor does not run for a constructor that throws, so the descriptor has to be
    // closed here.
    fd_ = -1;
    throw FileError("Not a regular file");
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

TrackInput::~TrackInput() {
  if (fd_ >= 0) ::close(fd_);
}

size_t TrackInput::ReadFile(char* buffer, size_t size) {
  while (true) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) ThrowFileError(errno);
  }
}

// Loops because one read may return less than asked; a shorter file gives a shorter view. The view
// points into head_, so it holds only until a later Head or Read changes that buffer.
std::string_view TrackInput::Head(size_t size) {
  while (head_.size() < size) {
    const size_t before = head_.size();
    head_.resize(size);
    const size_t n = ReadFile(head_.data() + before, size - before);
    head_.resize(before + n);
    if (n == 0) break;
  }
  return std::string_view(head_).substr(0, size);
}

// May return less than `size` before the end: after Head(16), a Read of 4096 gives 16 bytes and
// the next one goes to the file.
size_t TrackInput::Read(char* buffer, size_t size) {
  size_t n = 0;
  if (head_used_ < head_.size()) {
    n = std::min(size, head_.size() - head_used_);
    std::memcpy(buffer, head_.data() + head_used_, n);
    head_used_ += n;
    if (head_used_ == head_.size()) {
      head_.clear();
      head_.shrink_to_fit();
      head_used_ = 0;
    }
  } else {
    n = ReadFile(buffer, size);
  }
  position_ += n;
  return n;
}

void TrackSink::Add(const TrackPoint& point, std::string_view where_kind,
                    uint64_t where) {
  // The limits themselves pass: 900'000'000 is exactly 90 degrees. A refused point is counted as a
  // problem and not in added_.
  if (point.latitude_e7 < -900'000'000 || point.latitude_e7 > 900'000'000) {
    Problem(where_kind, where, "latitude out of range");
  } else if (point.longitude_e7 < -1'800'000'000 ||
             point.longitude_e7 > 1'800'000'000) {
    Problem(where_kind, where, "longitude out of range");
  } else {
    points_.push_back(point);
    ++added_;
  }
}

void TrackSink::Problem(std::string_view where_kind, uint64_t where,
                        std::string reason) {
  // Counts before deciding, so problem_count_ goes on growing after the list is full.
  if (problem_count_++ >= kKeptProblems) return;
  problems_.push_back(
      TrackProblem{file_, std::string(where_kind) + " " + std::to_string(where),
                   std::move(reason)});
}

// Not subject to kKeptProblems: a problem of the whole file is kept even after many bad points.
void TrackSink::FileProblem(std::string reason) {
  ++problem_count_;
  problems_.push_back(TrackProblem{file_, "", std::move(reason)});
}

bool DegreesToE7(double degrees, int32_t& e7) {
  // 200 degrees become 2'000'000'000, which still fits an int32_t. Whether a latitude or longitude
  // is possible is checked in TrackSink::Add.
  if (!std::isfinite(degrees) || std::fabs(degrees) > 200) return false;
  e7 = static_cast<int32_t>(std::llround(degrees * 1e7));
  return true;
}

bool ParseDecimal(std::string_view text, double& value) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
  };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  // std::from_chars takes a minus sign but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character it cannot use, and it accepts "inf" and "nan";
  // these tests refuse both cases.
  return error == std::errc() && end == text.data() + text.size() &&
         std::isfinite(value);
}

bool MetresToCm(double metres, int32_t& cm) {
  if (!std::isfinite(metres) || std::fabs(metres) > 1e6) return false;
  cm = static_cast<int32_t>(std::llround(metres * 100));
  return true;
}

namespace {

// A plain decimal ("-47.1234567", "+.5", "12") as an integer in units of
// 10^-decimals, within `limit`; nothing for any other text.
std::optional<int64_t> FixedPoint(std::string_view text, int decimals,
                                  int64_t limit) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
  };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int64_t value = 0;
  size_t i = 0, digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    if (digits >= 12) return std::nullopt;  // beyond any limit here
    value = value * 10 + (text[i] - '0');
  }
  int kept = 0;
  bool round_up = false;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      ++digits;
      if (kept < decimals) {
        value = value * 10 + (text[i] - '0');
        // With 7 decimals, "47.12345678" gathers 471234567, then the 8 sets round_up and the
        // result is 471234568. "47.5" gathers 475 and is padded with six zeros below.
        ++kept;
      } else if (kept == decimals) {
        round_up = text[i] >= '5';
        ++kept;  // the digits after the first one beyond decide nothing
      }
    }
  }
  // Refuses a text without digits, such as "." or "-", and one with something left over, such as
  // the exponent in "4.7e1".
  if (digits == 0 || i != text.size()) return std::nullopt;
  for (; kept < decimals; ++kept) value *= 10;
  if (round_up) ++value;
  if (value > limit) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

bool ParseDegreesE7(std::string_view text, int32_t& e7) {
  if (const std::optional<int64_t> value = FixedPoint(text, 7, 2'000'000'000)) {
    e7 = static_cast<int32_t>(*value);
    return true;
  }
  // "4.7e1" arrives here and gives 470000000. A plain "250", over the limit above, arrives too and
  // is refused by DegreesToE7.
  double degrees = 0;
  return ParseDecimal(text, degrees) && DegreesToE7(degrees, e7);
}

bool ParseMetresCm(std::string_view text, int32_t& cm) {
  if (const std::optional<int64_t> value = FixedPoint(text, 2, 100'000'000)) {
    cm = static_cast<int32_t>(*value);
    return true;
  }
  double metres = 0;
  return ParseDecimal(text, metres) && MetresToCm(metres, cm);
}

}  // namespace rideridu
