// Which XMP sidecar a photograph's position goes into: the one it already
// has, else a new NAME.EXT.xmp (or NAME.xmp when asked), never a NAME.xmp that
// another photograph of the folder would read as its own.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rideridu {

enum class SidecarNaming {
  kWithExtension,  // IMG_0001.JPG.xmp
  kBaseName,       // IMG_0001.xmp
};

struct SidecarTarget {
  std::filesystem::path path;
  bool exists = false;  // merged into, not created
  std::string refusal;  // set when nothing may be written
};

// `photo` is the photograph's path; `existing` the bare name of the sidecar
// the walk paired with it (empty for none); `folder_names` the bare names of
// every file in the photograph's folder.
SidecarTarget ChooseSidecar(const std::filesystem::path& photo,
                            std::string_view existing, SidecarNaming naming,
                            const std::vector<std::string>& folder_names);

}  // namespace rideridu
