// Writes one photograph's position into its sidecar: chosen, merged or made,
// journaled, then written atomically. The photograph itself is only named.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "geotag/geotag_journal.h"
#include "geotag/sidecar_target.h"
#include "geotag/xmp_sidecar_writer.h"

namespace rideridu {

struct SidecarWrite {
  enum class Outcome { kCreated, kChanged, kUnchanged, kRefused };
  Outcome outcome = Outcome::kRefused;
  std::filesystem::path sidecar;
  std::string reason;  // why it was refused
};

// `journal` is made on the first sidecar that is to change, through
// `open_journal`, so that a run that changes nothing leaves no journal.
// Throws FileError when the journal or the sidecar cannot be written.
SidecarWrite WritePositionSidecar(
    const std::filesystem::path& photo, std::string_view paired_sidecar,
    SidecarNaming naming, const std::vector<std::string>& folder_names,
    const SidecarPosition& position,
    const std::function<GeotagJournal&()>& journal);

}  // namespace rideridu
