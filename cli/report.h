// How rideridu-cli tells the user what happened, and the exit statuses:
// 0 done, 1 failed or a photograph left out, 2 no map key, 64 wrong usage.
#pragma once

#include <exception>
#include <filesystem>
#include <string_view>

#include "output/output_result.h"

namespace rideridu::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitNoKey = 2;
inline constexpr int kExitUsage = 64;

// Prints "rideridu-cli: <error>: <file>" to stderr and returns kExitFailed.
int ReportError(std::string_view error, const std::filesystem::path& file);
int ReportError(const std::exception& error, const std::filesystem::path& file);

// An error of a writer in `folder` about its `target`: names the folder when
// it is missing or not a folder, the target otherwise.
int ReportWriteError(const std::exception& error,
                     const std::filesystem::path& folder,
                     const std::filesystem::path& target);

// Prints a writer's result: `written_line` to stdout when the file was written;
// every photograph left out (with its path) and the message to stderr when a
// photograph was left out or nothing was written. Returns kExitDone only when
// the file was written from every photograph.
int ReportOutput(const OutputResult& result,
                 const std::filesystem::path& folder,
                 std::string_view written_line);

// Flushes and closes stdout; on a failed write or close reports it and returns
// kExitFailed, otherwise `status`.
int FinishStandardOutput(int status);

}  // namespace rideridu::cli
