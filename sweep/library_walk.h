// The photographs of a folder or a whole tree as relative paths in path order,
// with every entry the walk leaves out named and its reason given.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sweep/photo_paths.h"

namespace rideridu {

struct WalkOptions {
  // Enter subfolders. Without it the walk lists the root as ListPhotoFiles
  // does (hidden names included), so a flat sweep is what it always was.
  bool recursive = false;
  // Enter symbolic links to folders; a link back to a folder being walked (same
  // device and inode) is named and not entered, and a folder reached by a
  // second way is entered only under its first path in path order.
  bool follow_links = false;
  // Levels of subfolders to enter below the root; negative means no limit.
  int max_depth = -1;
};

// An entry left out, by its path relative to the root ("2023/01/a.jpg").
struct WalkSkip {
  std::string path;
  std::string reason;  // "Not a regular file", "Broken symbolic link", ...
  // The entry was a folder, not a photograph; its photographs, if any, are
  // not in the list either.
  bool folder = false;
  // Photographs listed before it: where it stands among them in path order.
  size_t photos_before = 0;
};

using WalkSkipStep = std::function<void(const WalkSkip& skip)>;

// Opens a folder for listing as open(2) does (a descriptor, or -1 and errno);
// tests hand in one that fails, since file modes do not stop root.
using OpenFolderFunction = int (*)(const char* path);

// Lists the photographs under `root` in path order: the name order of the
// window's file list (case-insensitive, ties by bytes) applied to each path
// component, so "2023/02/x.jpg" comes after "2023/01/z.jpg". In a recursive
// walk names beginning with "." are skipped. A FIFO or device named like a
// photograph, a broken link, a link loop and a folder that cannot be read are
// handed to `skip` (when set) and the walk goes on. Each photograph is paired
// with its XMP sidecar from the same listing (NAME.EXT.xmp, else NAME.xmp,
// any case, the photograph's own spelling first). Throws FileError when the
// root itself cannot be listed ("Folder not found", "Not a folder", "File
// access denied"). `cancel` (when set) ends the walk early; the list then
// holds what was found so far.
PhotoPaths WalkLibrary(const std::filesystem::path& root,
                       const WalkOptions& options,
                       const WalkSkipStep& skip = {},
                       const std::atomic<bool>* cancel = nullptr,
                       OpenFolderFunction open_folder = nullptr);

}  // namespace rideridu
