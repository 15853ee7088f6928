// One running copy per user session: a named lock that dies with the process.
#pragma once

#include <string>

namespace rideridu {

// The lock's name, a fixed GUID.
inline constexpr const char* kSingleInstanceName =
    "6EACD0BF-F3E0-44D9-91E7-47467B5A2B6A";

// Takes the session's lock for the life of the process. Returns false when
// another process of this user's session holds it already. When the lock
// cannot be made at all, returns true with a text for the user in `note`, so
// that the program still starts; without `note` it throws (std::system_error,
// or FileError about the folder).
bool ClaimSingleInstance(std::string* note = nullptr);

#ifndef _WIN32
// The folder that holds the lock file and the socket: $XDG_RUNTIME_DIR when it
// is a private folder of ours, otherwise the user's cache folder
// ($XDG_CACHE_HOME/rideridu or ~/.cache/rideridu), created 0700, which no
// other user can claim first. Throws FileError naming the folder and what is
// wrong when it cannot be made or is not the user's own.
std::string SingleInstanceLockFolder();
#endif

}  // namespace rideridu
