// The user's configuration folder, the check that it is the user's own, and
// the one-time move of an earlier install's settings and keys into it.
#include "output/config_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "base/atomic_file.h"
#include "base/file_error.h"
#include "output/file_ownership.h"
#include "output/map_keys.h"
#include "output/small_file.h"

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rideridu {

namespace {

namespace fs = std::filesystem;

// Left in the user's folder once the program folder's files were looked at.
constexpr const char* kCopiedMark = ".copied-from-program-folder";
constexpr const char* kSettingsName = "zoravi.ini";

[[noreturn]] void ThrowNaming(const std::string& text, const fs::path& path) {
  throw FileError(text + ": " + path.string());
}

// ThrowFileError turns the error number into a FileError; it is caught here and thrown again with
// the path appended, so both ways of failing read "<reason>: <path>".
[[noreturn]] void ThrowErrnoNaming(int error_number, const fs::path& path) {
  try {
    ThrowFileError(error_number);
  } catch (const FileError& error) {
    ThrowNaming(error.what(), path);
  }
}

// What stands at `path` when it is not a folder, for the message.
std::string KindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::regular:
      return "a file";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::socket:
      return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    case fs::file_type::symlink:
      return "a link that leads nowhere";
    default:
      return "not a folder";
  }
}

}  // namespace

// Builds the path only; nothing is created or checked here. An empty XDG_CONFIG_HOME fails the
// slash test too and falls through to the home folder.
fs::path UserConfigFolder() {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is not a folder anyone meant: it is ignored.
  if (config_home != nullptr && config_home[0] == '/') {
    return fs::path(config_home) / "rideridu";
  }
  return HomeFolder() / ".config" / "rideridu";
}

fs::path HomeFolder() {
  const char* home = std::getenv("HOME");
#ifndef _WIN32
  if (home == nullptr || home[0] != '/') {
    // The entry lives in storage that a later getpwuid call may overwrite; the path returned below
    // holds its own copy of pw_dir.
    const passwd* entry = getpwuid(getuid());
    home = entry != nullptr ? entry->pw_dir : nullptr;
  }
#endif
  if (home == nullptr || home[0] == '\0') {
    throw FileError("No home folder is known for this user");
  }
  return fs::path(home);
}

// Works from the top down: the recursion climbs to the nearest folder that exists, and the missing
// ones are made on the way back. With only /home/a present, /home/a/.config comes first, then
// /home/a/.config/rideridu. A folder that already exists keeps its mode.
void MakePrivateFolder(const fs::path& folder) {
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  if (fs::is_directory(status)) return;
  // The type none means that the status query itself failed; like not_found it goes on, so that
  // making the folder reports the system's own reason.
  if (status.type() != fs::file_type::not_found &&
      status.type() != fs::file_type::none) {
    ThrowNaming("Is " + KindOf(status.type()) + ", not a folder", folder);
  }
  // fs::status follows links, so a dangling link looked like not_found above. Without this test
  // mkdir would fail with EEXIST, which is accepted below, and the link would pass for a folder.
  if (fs::is_symlink(fs::symlink_status(folder, ec))) {
    ThrowNaming("Is " + KindOf(fs::file_type::symlink) + ", not a folder",
                folder);
  }
  // Missing parents (~/.config itself on a fresh account) are private too.
  if (folder.has_parent_path() && folder.parent_path() != folder) {
    // The condition ends the recursion: the parent of "/" is "/" itself, and a bare relative name
    // has no parent.
    MakePrivateFolder(folder.parent_path());
  }
#ifdef _WIN32
  fs::create_directory(folder, ec);
  if (ec) ThrowErrnoNaming(ec.value(), folder);
#else
  // EEXIST is no failure: another process may have made the folder since the status query.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    ThrowErrnoNaming(errno, folder);
  }
#endif
}

// stat follows links, so the owner and mode judged are those of the folder a link leads to. On
// Windows nothing is checked.
void CheckOwnFolder(const fs::path& folder, const std::string& role) {
#ifndef _WIN32
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) ThrowErrnoNaming(errno, folder);
  const std::string problem =
      OwnershipProblem(info.st_uid, info.st_gid, info.st_mode);
  if (problem.empty()) return;
  std::string where = folder.string();
  std::error_code ec;
  // The real path only adds to the message; if it cannot be found, the error goes out without it.
  const fs::path real = fs::canonical(folder, ec);
  if (!ec && real != folder) where += " (which is " + real.string() + ")";
  throw FileError("The " + role + " is " + problem + ": " + where +
                  "; only a folder of your own that nobody else may write "
                  "is used");
#endif
}

// The mark is written last. If writing a file throws, no mark is left, and the next call tries
// again, passing over the files already in place. A file skipped with a note does not hold back
// the mark, so it is not tried again.
CopiedFiles CopyProgramFilesOnce(const fs::path& program_folder,
                                 const fs::path& user_folder) {
  CopiedFiles result;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(user_folder / kCopiedMark, ec))) {
    return result;
  }
  for (const char* name :
       {kSettingsName, kGoogleKeyFileName, kBingKeyFileName}) {
    const fs::path from = program_folder / name;
    const fs::path to = user_folder / name;
    // Whatever bears the name already, even a dangling link, is kept and not overwritten.
    if (fs::exists(fs::symlink_status(to, ec))) continue;
    // Compares pointers, not text, which works because the list holds kSettingsName itself.
    const bool is_key = name != kSettingsName;
    std::optional<SmallFile> file;
    try {
      file = is_key ? ReadSmallFile(from, kMaxKeyBytes, "Key file is too large")
                    : ReadSmallFile(from, kMaxSettingsBytes,
                                    "Settings file is too large");
      if (file && is_key) {
        const std::string problem =
            OwnershipProblem(file->owner, file->group, file->mode);
        // Caught just below, so a key with the wrong owner or mode becomes a note like an
        // unreadable one. The settings file has no such check.
        if (!problem.empty()) throw FileError("Key file is " + problem);
      }
    } catch (const FileError& error) {
      result.notes.push_back("Skipped " + from.string() + ": " + error.what() +
                             " (not copied into " + user_folder.string() + ")");
      continue;
    }
    if (!file) continue;
    try {
      AtomicFile out(to, FileMode::kOwnerOnly);
      out.Write(file->bytes);
      out.Commit();
    } catch (const FileError& error) {
      ThrowNaming(error.what(), to);
    }
    result.copied.push_back(name);
  }
  try {
    AtomicFile mark(user_folder / kCopiedMark, FileMode::kOwnerOnly);
    mark.Write(
        "The settings and key files of the program folder were copied here "
        "once.\n");
    mark.Commit();
  } catch (const FileError& error) {
    ThrowNaming(error.what(), user_folder / kCopiedMark);
  }
  return result;
}

// The order matters: the folder is made, then checked, and only then do keys go into it.
fs::path PrepareUserConfigFolder(const fs::path& program_folder,
                                 std::vector<std::string>* notes) {
#ifdef _WIN32
  return program_folder;
#else
  const fs::path folder = UserConfigFolder();
  MakePrivateFolder(folder);
  CheckOwnFolder(folder);
  // The paths are compared as written. Another spelling of the same folder goes on to the copy,
  // where files already in place are passed over.
  if (program_folder != folder) {
    CopiedFiles copied = CopyProgramFilesOnce(program_folder, folder);
    if (notes != nullptr) {
      notes->insert(notes->end(), copied.notes.begin(), copied.notes.end());
    }
  }
  return folder;
#endif
}

}  // namespace rideridu
