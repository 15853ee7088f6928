// The ownership rule of the configuration folder and the key files.
#include "output/file_ownership.h"

#include <cstdio>
#include <string>

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rideridu {
namespace {

#ifndef _WIN32
// A group that holds the user alone, named after the user: Debian gives every
// user one and a umask of 002, so its write permission is harmless.
bool IsUsersPrivateGroup(gid_t group) {
  char buffer[16384];
  passwd user_entry;
  passwd* user = nullptr;
  if (::getpwuid_r(::geteuid(), &user_entry, buffer, sizeof(buffer) / 2,
                   &user) != 0 ||
      user == nullptr || user->pw_gid != group) {
    return false;
  }
  struct group group_entry;
  struct group* found = nullptr;
  if (::getgrgid_r(group, &group_entry, buffer + sizeof(buffer) / 2,
                   sizeof(buffer) / 2, &found) != 0 ||
      found == nullptr || std::string(found->gr_name) != user->pw_name) {
    return false;
  }
  for (char** member = found->gr_mem; *member != nullptr; ++member) {
    if (std::string(*member) != user->pw_name) return false;
  }
  return true;
}
#endif

}  // namespace

std::string OwnershipProblem(uid_t owner, gid_t group, mode_t mode) {
#ifdef _WIN32
  return "";
#else
  if (owner != ::geteuid() && owner != 0) {
    return "owned by another user (uid " + std::to_string(owner) + ")";
  }
  if ((mode & S_IWOTH) != 0 ||
      ((mode & S_IWGRP) != 0 && !IsUsersPrivateGroup(group))) {
    char octal[8];
    std::snprintf(octal, sizeof(octal), "%04o", mode & 07777);
    return std::string("writable by others (mode ") + octal + ")";
  }
  return "";
#endif
}

}  // namespace rideridu
