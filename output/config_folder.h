// The user's own folder for the settings file and the map keys, which an
// installed program's folder is not: $XDG_CONFIG_HOME/rideridu on Linux.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rideridu {

// $XDG_CONFIG_HOME/rideridu when that variable holds an absolute path,
// otherwise ~/.config/rideridu ($HOME, or the password database's home).
// Throws FileError when no home folder is known.
std::filesystem::path UserConfigFolder();

// Makes `folder` (and missing parents) with mode 0700 when it does not exist.
// Throws FileError "<reason>: <folder>" when it cannot be made or is no
// folder.
void MakePrivateFolder(const std::filesystem::path& folder);

// Copies the settings file and the key files that `program_folder` holds and
// `user_folder` lacks, once: a mark left in `user_folder` keeps a file the
// user deleted later from coming back. Keys are copied owner-only. Returns the
// names copied. Throws FileError naming the file that failed.
std::vector<std::string> CopyProgramFilesOnce(
    const std::filesystem::path& program_folder,
    const std::filesystem::path& user_folder);

// UserConfigFolder, made private, with the files of `program_folder` copied
// into it once. On Windows the program folder itself, as programs there keep
// their files beside them. Throws FileError naming the folder or file that
// failed.
std::filesystem::path PrepareUserConfigFolder(
    const std::filesystem::path& program_folder);

}  // namespace rideridu
