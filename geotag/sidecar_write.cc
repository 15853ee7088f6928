// The order of a write: the journal line is durable before the sidecar is
// replaced, so an undo always knows every sidecar a run touched.
#include "geotag/sidecar_write.h"

#include <optional>

#include "base/atomic_file.h"

namespace rideridu {

SidecarWrite WritePositionSidecar(
    const std::filesystem::path& photo, std::string_view paired_sidecar,
    SidecarNaming naming, const std::vector<std::string>& folder_names,
    const SidecarPosition& position,
    const std::function<GeotagJournal&()>& journal) {
  SidecarWrite write;
  const SidecarTarget target =
      ChooseSidecar(photo, paired_sidecar, naming, folder_names);
  write.sidecar = target.path;
  if (!target.refusal.empty()) {
    write.reason = target.refusal;
    return write;
  }
  // What stands there now, whatever the walk saw: that is what an undo puts
  // back, and what the position is merged into.
  const std::optional<std::string> earlier = ReadFileIfThere(target.path);
  std::string text;
  if (earlier) {
    SidecarMerge merge = MergeSidecarText(*earlier, position);
    if (!merge.ok) {
      write.reason = merge.error;
      return write;
    }
    text = std::move(merge.text);
    if (text == *earlier) {
      write.outcome = SidecarWrite::Outcome::kUnchanged;
      return write;
    }
  } else {
    text = NewSidecarText(position);
  }
  journal().Record(target.path, earlier, text);
  AtomicFile file(target.path);
  file.Write(text);
  file.Commit();
  write.outcome = earlier ? SidecarWrite::Outcome::kChanged
                          : SidecarWrite::Outcome::kCreated;
  return write;
}

}  // namespace rideridu
