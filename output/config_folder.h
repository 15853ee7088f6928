// The user's own folder for the settings file and the map keys, which an
// installed program's folder is not: $XDG_CONFIG_HOME/rideridu on Linux.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "output/file_ownership.h"

namespace rideridu {

// The settings file holds a folder path and three numbers; anything much
// larger is not a settings file.
inline constexpr size_t kMaxSettingsBytes = 8192;

// $XDG_CONFIG_HOME/rideridu when that variable holds an absolute path,
// otherwise ~/.config/rideridu ($HOME, or the password database's home).
// Throws FileError when no home folder is known.
std::filesystem::path UserConfigFolder();
// $HOME when it is absolute, else the password database's home. Throws
// FileError when no home folder is known.
std::filesystem::path HomeFolder();

// Makes `folder` (and missing parents) with mode 0700 when it does not exist.
// Throws FileError "<reason>: <folder>" when it cannot be made or something
// else stands in its way ("Is a file, not a folder: <folder>").
void MakePrivateFolder(const std::filesystem::path& folder);

// Throws FileError "The <role> is <problem>: <folder> (which is <real
// folder>)" when the folder `folder` leads to fails OwnershipProblem: another
// user who may write it could replace the key files (or hold the lock).
void CheckOwnFolder(const std::filesystem::path& folder,
                    const std::string& role = "configuration folder");

struct CopiedFiles {
  std::vector<std::string> copied;  // the names
  std::vector<std::string> notes;   // one per file skipped, naming it
};

// Copies the settings file and the key files that `program_folder` holds and
// `user_folder` lacks, once: a mark left in `user_folder` keeps a file the
// user deleted later from coming back. Keys are copied owner-only. Only
// regular files within the bounds of their kind are copied; one that cannot
// be read, is too large, is no regular file or (a key file) belongs to
// someone else is skipped with a note. Throws FileError naming the file that
// could not be written.
CopiedFiles CopyProgramFilesOnce(const std::filesystem::path& program_folder,
                                 const std::filesystem::path& user_folder);

// UserConfigFolder, made private and checked to be the user's own, with the
// files of `program_folder` copied into it once; the notes on files skipped
// go to `notes`. On Windows the program folder itself, as programs there keep
// their files beside them. Throws FileError naming the folder or file that
// failed.
std::filesystem::path PrepareUserConfigFolder(
    const std::filesystem::path& program_folder,
    std::vector<std::string>* notes = nullptr);

}  // namespace rideridu
