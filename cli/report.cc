// Messages and exit statuses of rideridu-cli.
#include "cli/report.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <system_error>

#include "cli/terminal_text.h"
#include "exif/text_encoding.h"
#include "sweep/shown_name.h"

namespace rideridu::cli {

namespace fs = std::filesystem;
namespace {

// A terminal shows this many files of one reason before "… and N more".
constexpr size_t kNamedOnTerminal = 10;

// A message of several lines: each escaped, the line breaks kept. Names in it
// are already shown names, so no name can add a line.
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

bool Unreadable(const SkippedPhoto& photo) {
  return photo.why != SkippedPhoto::Why::kNoPosition;
}

}  // namespace

std::string ExitStatusHelp(bool needs_key) {
  return std::string(
             "Exit status: 0 written (photographs without a usable position "
             "are counted, not errors), 3 written but some files could not be "
             "read, 1 nothing written or an error, ") +
         (needs_key ? "2 no map key stored, " : "") +
         "64 wrong usage, 130 interrupted (Ctrl-C).";
}

std::string ReasonKey(const std::string& error) {
  return error.substr(0, error.find(':'));
}

MessageOptions MessagesFor(int quiet, bool verbose) {
  MessageOptions options{.quiet = quiet, .verbose = verbose};
  if (!verbose && ::isatty(STDERR_FILENO) == 1) {
    options.named_per_reason = kNamedOnTerminal;
  }
  return options;
}

std::string GroupedNumber(size_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

int ReportError(std::string_view error, const fs::path& file) {
  std::cerr << "rideridu-cli: " << TerminalText(ToUtf8(error)) << ": "
            << ShownName(file.string()) << "\n";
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

int OutputStatus(const OutputResult& result) {
  if (!result.written) return kExitFailed;
  for (const SkippedPhoto& photo : result.skipped) {
    if (Unreadable(photo)) return kExitPartly;
  }
  return kExitDone;
}

namespace {

// The lines a writer added to its message beyond the file written and what
// was left out (photographs without a thumbnail, a page too large to mail,
// photographs in privacy zones), each after a line feed.
std::string WriterNotes(const OutputResult& result) {
  const std::string skipped = SkippedPhotosLine(result.skipped);
  std::string notes;
  std::string_view rest = result.message;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.empty() || line.starts_with("A file \"") ||
        skipped.find(line) != std::string::npos) {
      continue;
    }
    notes += "\n";
    notes += line;
  }
  return notes;
}

}  // namespace

int ReportOutput(const OutputResult& result, std::string_view written_line,
                 const MessageOptions& options, std::ostream& written_to) {
  const int status = OutputStatus(result);
  // -qq: only what stops the command, which is a file not written.
  if (options.quiet >= 2 && result.written) return status;
  if (options.quiet == 0) {
    std::map<std::string, size_t> named;  // by reason
    for (const SkippedPhoto& photo : result.skipped) {
      size_t& count = named[ReasonKey(photo.error)];
      if (options.named_per_reason == 0 || count < options.named_per_reason) {
        ReportError(photo.error, photo.file_name);
      }
      ++count;
    }
    for (const auto& [reason, count] : named) {
      if (options.named_per_reason == 0 || count <= options.named_per_reason)
        continue;
      std::cerr << "rideridu-cli: " << TerminalText(ToUtf8(reason))
                << ": \xE2\x80\xA6 and "
                << GroupedNumber(count - options.named_per_reason)
                << " more (`--verbose` lists them all)\n";
    }
  }
  // A written file: the window's lines on what was left out (its line on the
  // file written is ours, last). Nothing written: the window's message says
  // why.
  std::string message = result.message;
  if (result.written) {
    message = SkippedPhotosLine(result.skipped) + WriterNotes(result);
    if (message.starts_with('\n')) message.erase(0, 1);
  }
  if (!message.empty()) std::cerr << TerminalLines(message) << "\n";
  if (result.outside_dates > 0 && options.quiet < 2) {
    std::cerr << GroupedNumber(static_cast<size_t>(result.outside_dates))
              << (result.outside_dates == 1 ? " photograph was"
                                            : " photographs were")
              << " taken outside the dates and left out\n";
  }
  std::cerr.flush();
  if (result.written && !written_line.empty()) {
    written_to << TerminalLines(written_line) << "\n";
  }
  return status;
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
