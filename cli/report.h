// How rideridu-cli tells the user what happened, and its exit statuses.
#pragma once

#include <exception>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "output/output_result.h"

namespace rideridu::cli {

// Written; photographs without a usable position (none, 0° 0°, out of
// range) are counted, not errors.
inline constexpr int kExitDone = 0;
// Nothing written (or a command's error).
inline constexpr int kExitFailed = 1;
// No map key stored.
inline constexpr int kExitNoKey = 2;
// Written, but some files could not be read (damaged, denied, not a photo,
// a FIFO, a folder that cannot be entered).
inline constexpr int kExitPartly = 3;
// Wrong usage.
inline constexpr int kExitUsage = 64;
// Interrupted (Ctrl-C): the process ends by SIGINT, which a shell shows as
// 128 + 2.
inline constexpr int kExitInterrupted = 130;

// The exit statuses as the help texts list them; 2 only for a command that
// needs a key.
std::string ExitStatusHelp(bool needs_key = true);

// How much is said on stderr.
struct MessageOptions {
  int quiet = 0;         // 1: no per-file lines; 2: only what stops the command
  bool verbose = false;  // every file named, even on a terminal
  // Per reason, files named before "… and N more"; 0: all. On a terminal
  // unless --verbose.
  size_t named_per_reason = 0;
};

// The options for a run whose stderr may be a terminal.
MessageOptions MessagesFor(int quiet, bool verbose);

// Files left out are counted together by their reason's first part, so that
// "latitude out of range: 213.64°" and "...: 95.1°" are one reason.
std::string ReasonKey(const std::string& error);

// "4,328".
std::string GroupedNumber(size_t number);

// Prints "rideridu-cli: <error>: <file>" to stderr and returns kExitFailed;
// the file is shown as it is (ShownName).
int ReportError(std::string_view error, const std::filesystem::path& file);
int ReportError(const std::exception& error, const std::filesystem::path& file);

// An error of a writer in `folder` about its `target`: names the folder when
// it is missing or not a folder, the target otherwise.
int ReportWriteError(const std::exception& error,
                     const std::filesystem::path& folder,
                     const std::filesystem::path& target);

// Prints a writer's result, the line on what was written last: each
// photograph left out by its path relative to the photo folder (capped per
// reason on a terminal), the writer's message on what was left out or why
// nothing was written, how many the dates left out, then `written_line` to
// `written_to` when the file was written. Returns kExitDone, kExitPartly or
// kExitFailed.
int ReportOutput(const OutputResult& result, std::string_view written_line,
                 const MessageOptions& options, std::ostream& written_to);

// The status of a result: written from every readable photograph, written
// with some unreadable, or nothing written.
int OutputStatus(const OutputResult& result);

// Flushes and closes stdout; on a failed write or close reports it and returns
// kExitFailed, otherwise `status`.
int FinishStandardOutput(int status);

}  // namespace rideridu::cli
