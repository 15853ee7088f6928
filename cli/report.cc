// Messages and exit statuses of rideridu-cli.
#include "cli/report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <system_error>

#include "cli/terminal_text.h"
#include "exif/text_encoding.h"

namespace rideridu::cli {

namespace fs = std::filesystem;
namespace {

// A message of several lines: each escaped, the line breaks kept.
std::string TerminalLines(std::string_view message) {
  std::string out;
  for (size_t start = 0;;) {
    const size_t end = message.find('\n', start);
    out += TerminalText(ToUtf8(message.substr(start, end - start)));
    if (end == std::string_view::npos) return out;
    out += '\n';
    start = end + 1;
  }
}

}  // namespace

int ReportError(std::string_view error, const fs::path& file) {
  std::cerr << "rideridu-cli: " << TerminalText(ToUtf8(error)) << ": "
            << TerminalText(ToUtf8(file.string())) << "\n";
  return kExitFailed;
}

int ReportError(const std::exception& error, const fs::path& file) {
  return ReportError(error.what(), file);
}

int ReportWriteError(const std::exception& error, const fs::path& folder,
                     const fs::path& target) {
  std::error_code ec;
  const bool folder_there = fs::is_directory(folder.empty() ? "." : folder, ec);
  return ReportError(error, folder_there ? target : folder);
}

int ReportOutput(const OutputResult& result, const fs::path& folder,
                 std::string_view written_line) {
  if (result.written && !written_line.empty()) {
    std::cout << TerminalLines(written_line) << "\n";
  }
  if (result.written && result.skipped.empty()) return kExitDone;
  for (const SkippedPhoto& photo : result.skipped) {
    ReportError(photo.error, folder / photo.file_name);
  }
  // The window's message: a page's first line is already on stdout.
  std::string_view message = result.message;
  if (result.written && message.starts_with(written_line)) {
    message.remove_prefix(written_line.size());
    if (message.starts_with("\n")) message.remove_prefix(1);
  }
  if (!message.empty()) std::cerr << TerminalLines(message) << "\n";
  return kExitFailed;
}

int FinishStandardOutput(int status) {
  // The stream flushes stdio's buffer itself, so its errno is the one to keep.
  errno = 0;
  std::cout.flush();
  const bool stream_failed = !std::cout.good();
  int error = stream_failed ? errno : 0;
  errno = 0;
  const bool flush_failed = std::fflush(stdout) != 0;
  if (error == 0) error = errno;
  const bool write_failed = std::ferror(stdout) != 0;
  errno = 0;
  // A full disk or a lost network file system may only show at close.
  const bool close_failed = std::fclose(stdout) != 0;
  if (error == 0) error = errno;
  if (!stream_failed && !flush_failed && !write_failed && !close_failed)
    return status;
  std::cerr << "rideridu-cli: Cannot write to standard output"
            << (error != 0 ? std::string(": ") + std::strerror(error) : "")
            << "\n";
  return kExitFailed;
}

}  // namespace rideridu::cli
