// The user's configuration folder and the one-time move of an earlier
// install's settings and keys into it.
#include "output/config_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "exif/errors.h"
#include "output/atomic_file.h"
#include "output/map_keys.h"

#ifndef _WIN32
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rideridu {

namespace {

namespace fs = std::filesystem;

// Left in the user's folder once the program folder's files were looked at.
constexpr const char* kCopiedMark = ".copied-from-program-folder";

[[noreturn]] void ThrowNaming(const FileError& error, const fs::path& path) {
  throw FileError(std::string(error.what()) + ": " + path.string());
}

[[noreturn]] void ThrowErrnoNaming(int error_number, const fs::path& path) {
  try {
    ThrowFileError(error_number);
  } catch (const FileError& error) {
    ThrowNaming(error, path);
  }
}

std::string ReadWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) ThrowErrnoNaming(errno, file);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) ThrowErrnoNaming(errno, file);
  return text.str();
}

}  // namespace

fs::path UserConfigFolder() {
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is not a folder anyone meant: it is ignored.
  if (config_home != nullptr && config_home[0] == '/') {
    return fs::path(config_home) / "rideridu";
  }
  const char* home = std::getenv("HOME");
#ifndef _WIN32
  if (home == nullptr || home[0] != '/') {
    const passwd* entry = getpwuid(getuid());
    home = entry != nullptr ? entry->pw_dir : nullptr;
  }
#endif
  if (home == nullptr || home[0] == '\0') {
    throw FileError("No home folder is known for this user");
  }
  return fs::path(home) / ".config" / "rideridu";
}

void MakePrivateFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return;
  if (fs::exists(folder, ec)) ThrowErrnoNaming(ENOTDIR, folder);
  // Missing parents (~/.config itself on a fresh account) are private too.
  if (folder.has_parent_path() && folder.parent_path() != folder) {
    MakePrivateFolder(folder.parent_path());
  }
#ifdef _WIN32
  fs::create_directory(folder, ec);
  if (ec) ThrowErrnoNaming(ec.value(), folder);
#else
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    ThrowErrnoNaming(errno, folder);
  }
#endif
}

std::vector<std::string> CopyProgramFilesOnce(const fs::path& program_folder,
                                              const fs::path& user_folder) {
  std::vector<std::string> copied;
  std::error_code ec;
  if (fs::exists(user_folder / kCopiedMark, ec)) return copied;
  for (const char* name :
       {"zoravi.ini", kGoogleKeyFileName, kBingKeyFileName}) {
    const fs::path from = program_folder / name;
    const fs::path to = user_folder / name;
    if (!fs::is_regular_file(from, ec) || fs::exists(to, ec)) continue;
    const std::string bytes = ReadWholeFile(from);
    try {
      AtomicFile out(to, FileMode::kOwnerOnly);
      out.Write(bytes);
      out.Commit();
    } catch (const FileError& error) {
      ThrowNaming(error, to);
    }
    copied.push_back(name);
  }
  try {
    AtomicFile mark(user_folder / kCopiedMark, FileMode::kOwnerOnly);
    mark.Write(
        "The settings and key files of the program folder were copied here "
        "once.\n");
    mark.Commit();
  } catch (const FileError& error) {
    ThrowNaming(error, user_folder / kCopiedMark);
  }
  return copied;
}

fs::path PrepareUserConfigFolder(const fs::path& program_folder) {
#ifdef _WIN32
  return program_folder;
#else
  const fs::path folder = UserConfigFolder();
  MakePrivateFolder(folder);
  if (program_folder != folder) CopyProgramFilesOnce(program_folder, folder);
  return folder;
#endif
}

}  // namespace rideridu
