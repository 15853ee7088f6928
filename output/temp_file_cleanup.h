// Removes the temporary files of unfinished writes when SIGINT, SIGTERM or
// SIGHUP ends the process, so an interrupted run leaves nothing behind.
#pragma once

#include <filesystem>
#include <string>

namespace rideridu {

// Remembers `name` in `folder` for the signal handler, which is installed for
// each of the three signals the first time, unless the program already handles
// or ignores it. Returns the slot to pass to ForgetTempFile, or -1 when the
// file cannot be remembered (it is then only removed by the writer itself).
int RememberTempFile(const std::filesystem::path& folder,
                     const std::string& name);
void ForgetTempFile(int slot);

}  // namespace rideridu
