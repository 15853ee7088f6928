// A NAME.xmp is read by the reader for every photograph named NAME.*, so it
// is only written for a photograph that is alone with its base name.
#include "geotag/sidecar_target.h"

#include <algorithm>

#include "sweep/photo_files.h"

namespace rideridu {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string BaseName(std::string_view name) {
  const size_t dot = name.rfind('.');
  return std::string(
      dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

// Another photograph of the folder with the same base name (any case, as the
// reader pairs sidecars without regard to case).
std::string SharingPhoto(std::string_view photo_name,
                         const std::vector<std::string>& folder_names) {
  const std::string base = Lower(BaseName(photo_name));
  for (const std::string& name : folder_names) {
    if (name == photo_name || !IsPhotoFileName(name)) continue;
    if (Lower(BaseName(name)) == base) return name;
  }
  return "";
}

}  // namespace

SidecarTarget ChooseSidecar(const std::filesystem::path& photo,
                            std::string_view existing, SidecarNaming naming,
                            const std::vector<std::string>& folder_names) {
  SidecarTarget target;
  const std::string photo_name = photo.filename().string();
  const std::filesystem::path folder = photo.parent_path();
  const std::string base_name = BaseName(photo_name) + ".xmp";
  const std::string other = SharingPhoto(photo_name, folder_names);
  const bool existing_shared = !existing.empty() && !other.empty() &&
                               Lower(existing) == Lower(base_name);
  if (!existing.empty() &&
      !(existing_shared && naming == SidecarNaming::kWithExtension)) {
    target.path = folder / std::string(existing);
    target.exists = true;
  } else if (naming == SidecarNaming::kWithExtension) {
    // A NAME.xmp that two photographs share stays theirs; this photograph
    // gets a sidecar of its own, which the reader takes first.
    target.path = folder / (photo_name + ".xmp");
  } else {
    target.path = folder / base_name;
  }
  if (!other.empty() &&
      Lower(target.path.filename().string()) == Lower(base_name)) {
    target.refusal = base_name + " is also the sidecar of " + other +
                     " (without --sidecar-name base the position goes to " +
                     photo_name + ".xmp)";
  }
  return target;
}

}  // namespace rideridu
