// The photographs of a sweep as relative paths, kept compactly for libraries
// of any size, each with the name of its XMP sidecar.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace rideridu {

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

}  // namespace rideridu
