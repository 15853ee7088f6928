// Removes the temporary files of unfinished writes: at once when SIGINT,
// SIGTERM or SIGHUP ends the process, and later, when a folder is written
// again, those that a SIGKILL or a power cut left behind.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace rideridu {

// Remembers `name` in `folder` for the signal handler, which is installed for
// each of the three signals the first time, unless the program already handles
// or ignores it. Returns the slot to pass to ForgetTempFile, or -1 when the
// file cannot be remembered (it is then only removed by the writer itself).
int RememberTempFile(const std::filesystem::path& folder,
                     const std::string& name);
void ForgetTempFile(int slot);

// The name of a temporary file beside `target_name`: ".NAME.<12 hex>.tmp".
std::string TempFileName(const std::string& target_name);
// Whether `name` has that form, for any NAME.
bool IsTempFileName(std::string_view name);

// Removes from `folder` the temporary files of this program's form that are
// the user's own regular files, unchanged for `max_age`: no write takes that
// long, so their writer has died. Errors are ignored; nothing else is touched.
void RemoveStaleTempFiles(const std::filesystem::path& folder,
                          std::chrono::seconds max_age = std::chrono::hours(1));

}  // namespace rideridu
