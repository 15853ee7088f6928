// Whether a file or folder may hold the user's settings or keys, judged by its
// owner, group and mode as ssh judges its own files.
#pragma once

#include <sys/types.h>

#include <string>

namespace rideridu {

// Why a file or folder with this owner, group and mode may not hold the
// user's settings or keys, judged as ssh judges its own files: "owned by
// another user (uid N)" or "writable by others (mode 0NNN)"; empty when it
// belongs to the user (or root) and nobody else may write it. The user's own
// private group (Debian's user private groups, umask 002) may write.
std::string OwnershipProblem(uid_t owner, gid_t group, mode_t mode);

}  // namespace rideridu
