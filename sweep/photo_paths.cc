// The compact store of a sweep's photo paths.
#include "sweep/photo_paths.h"

#include <optional>

#include "base/file_error.h"
#include "exif/photo_kinds.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;

// With a `root`, each folder's sidecars are listed once and paired with its
// photographs; without one the paths carry none.
template <typename Paths>
void AddPaths(const Paths& relative_paths, PhotoPaths& paths,
              std::string& folder, const fs::path* root = nullptr) {
  // Holds the listing of the current folder only; with no root it stays empty, so every photograph
  // is added without a sidecar.
  std::vector<std::string> sidecars;
  for (const std::string& path : relative_paths) {
    const size_t slash = path.rfind('/');
    const std::string_view path_folder =
        slash == std::string::npos ? std::string_view()
                                   : std::string_view(path).substr(0, slash);
    // Only the preceding path's folder is compared, so a folder that comes back after another is
    // stored again. The empty() test covers a first photograph in the root: its folder "" equals
    // the initial value, yet still needs an entry.
    if (path_folder != folder || paths.empty()) {
      folder = path_folder;
      paths.AddFolder(folder);
      if (root != nullptr) sidecars = ListSidecarNames(*root / folder);
    }
    const std::string_view name =
        slash == std::string::npos ? std::string_view(path)
                                   : std::string_view(path).substr(slash + 1);
    const std::optional<std::string> sidecar =
        sidecars.empty() ? std::nullopt : FindSidecarIn(name, sidecars);
    paths.Add(name, sidecar ? std::string_view(*sidecar) : std::string_view());
  }
}

}  // namespace

PhotoPaths::PhotoPaths(const std::vector<std::string>& relative_paths) {
  std::string folder;
  AddPaths(relative_paths, *this, folder);
  ShrinkToFit();
}

PhotoPaths::PhotoPaths(std::initializer_list<std::string> relative_paths) {
  std::string folder;
  AddPaths(relative_paths, *this, folder);
  ShrinkToFit();
}

PhotoPaths PhotoPaths::WithSidecars(
    const fs::path& root, const std::vector<std::string>& relative_paths) {
  PhotoPaths paths;
  std::string folder;
  AddPaths(relative_paths, paths, folder, &root);
  paths.ShrinkToFit();
  return paths;
}

// Joins the two parts again: folder "2023/01" and name "a.jpg" give "2023/01/a.jpg". A root
// photograph must get no leading slash, which would make its path absolute.
std::string PhotoPaths::Path(size_t i) const {
  const std::string& folder = Folder(i);
  const std::string_view name = Name(i);
  if (folder.empty()) return std::string(name);
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder).append(1, '/').append(name);
  return path;
}

// The view points into names_, so adding photographs or shrinking the store can leave it dangling.
std::string_view PhotoPaths::Name(size_t i) const {
  const Entry& e = entries_[i];
  return std::string_view(names_).substr(e.name_start, e.name_size);
}

// Photographs added under one AddFolder call get the same string object, and the read pool
// compares its address to keep a folder open. The store must therefore not change while reads run.
const std::string& PhotoPaths::Folder(size_t i) const {
  return folders_[entries_[i].folder];
}

std::string_view PhotoPaths::Sidecar(size_t i) const {
  const Entry& e = entries_[i];
  // Nothing separates the two names: with "a.jpg" at 10 and size 5, the sidecar starts at 15. Size
  // 0 gives an empty view, meaning none.
  return std::string_view(names_).substr(e.name_start + e.name_size,
                                         e.sidecar_size);
}

size_t PhotoPaths::MemoryBytes() const {
  size_t bytes = names_.capacity() + entries_.capacity() * sizeof(Entry) +
                 folders_.capacity() * sizeof(std::string);
  // A string's own object is already counted by sizeof above; only longer text has a separate heap
  // block, with one byte more for the terminator.
  for (const std::string& f : folders_) {
    if (f.capacity() > 15) bytes += f.capacity() + 1;  // past the short-string
  }
  return bytes;
}

void PhotoPaths::AddFolder(std::string relative_folder) {
  folders_.push_back(std::move(relative_folder));
}

// Files the photograph under the folder added last, so AddFolder must come first; without one, an
// empty folder stands for the root.
void PhotoPaths::Add(std::string_view name, std::string_view sidecar) {
  if (folders_.empty()) folders_.emplace_back();
  // Offsets are 32-bit. Checking before either container grows means a refused photograph leaves
  // no entry or name behind.
  if (names_.size() + name.size() + sidecar.size() >
      std::numeric_limits<uint32_t>::max()) {
    throw FileError("Too many photographs");
  }
  // The entry takes names_.size() as its start, so it must be made before the name is appended.
  entries_.push_back({static_cast<uint32_t>(folders_.size() - 1),
                      static_cast<uint32_t>(names_.size()),
                      static_cast<uint16_t>(name.size()),
                      static_cast<uint16_t>(sidecar.size())});
  names_.append(name).append(sidecar);
}

void PhotoPaths::ShrinkToFit() {
  folders_.shrink_to_fit();
  names_.shrink_to_fit();
  entries_.shrink_to_fit();
}

}  // namespace rideridu
