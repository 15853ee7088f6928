// One running copy per user session: a named lock that dies with the process.
#pragma once

#include <string>

namespace rideridu {

// The lock's name, a fixed GUID.
inline constexpr const char* kSingleInstanceName =
    "6EACD0BF-F3E0-44D9-91E7-47467B5A2B6A";

// Takes the session's lock for the life of the process. Returns false when
// another process of this user's session holds it already. Throws
// std::system_error when the lock cannot be made at all.
bool ClaimSingleInstance();

#ifndef _WIN32
// The folder that holds the lock file: $XDG_RUNTIME_DIR when it is a private
// folder of ours, otherwise a private per-user folder in the temp folder,
// created 0700. Throws std::system_error when no such folder can be trusted.
std::string SingleInstanceLockFolder();
#endif

}  // namespace rideridu
