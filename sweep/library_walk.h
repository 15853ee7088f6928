// The photographs of a folder or a whole tree as relative paths in path order,
// with every entry the walk leaves out named and its reason given.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace rideridu {

struct WalkOptions {
  // Enter subfolders. Without it the walk lists the root as ListPhotoFiles
  // does (hidden names included), so a flat sweep is what it always was.
  bool recursive = false;
  // Enter symbolic links to folders; a link back to a folder being walked (same
  // device and inode) is named and not entered.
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

// Relative paths of photographs kept compactly: each folder's path once, the
// names back to back in one buffer, twelve bytes of index a photograph. The
// names are the only part of a sweep that grows with the library.
class PhotoPaths {
 public:
  PhotoPaths() = default;
  // A list given path by path ("2023/01/a.jpg", or bare names), in the order
  // given and without sidecars: the window's shown list, tests. Implicit, so
  // that a list of names stands wherever photographs are asked for.
  PhotoPaths(const std::vector<std::string>& relative_paths);     // NOLINT
  PhotoPaths(std::initializer_list<std::string> relative_paths);  // NOLINT
  // The same, each photograph paired with its XMP sidecar in its folder under
  // `root` (each folder listed once).
  static PhotoPaths WithSidecars(
      const std::filesystem::path& root,
      const std::vector<std::string>& relative_paths);

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // "2023/01/a.jpg"; the bare name for a photograph in the root.
  std::string Path(size_t i) const;
  std::string_view Name(size_t i) const;
  // "2023/01"; empty for the root.
  const std::string& Folder(size_t i) const;
  // The sidecar's bare name in the photograph's folder; empty when it has none.
  std::string_view Sidecar(size_t i) const;

  // Bytes held (capacities, not sizes), for the benchmark's figures.
  size_t MemoryBytes() const;

  // For the walk: a folder's photographs are added after it.
  void AddFolder(std::string relative_folder);
  void Add(std::string_view name, std::string_view sidecar = {});
  void ShrinkToFit();

 private:
  struct Entry {
    uint32_t folder;
    uint32_t name_start;
    uint16_t name_size;
    uint16_t sidecar_size;  // the sidecar's name follows the photo's
  };
  std::vector<std::string> folders_;
  std::string names_;
  std::vector<Entry> entries_;
};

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
