// A folder's XMP sidecars, found by name for each of its photographs without
// a stat or a scan.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rideridu {

// Whether `name` ends in ".xmp" in any case.
bool IsXmpName(std::string_view name);

// The choice among several is FindSidecarIn's: NAME.EXT.xmp before NAME.xmp,
// and the spelling of the photograph's own name before other cases.
class SidecarIndex {
 public:
  SidecarIndex() = default;
  explicit SidecarIndex(std::vector<std::string> names);

  // The sidecar of the photograph named `photo`; empty when it has none.
  std::string_view Find(std::string_view photo) const;

 private:
  // The names whose lower-case form is `lower_name`.
  void AddCandidates(const std::string& lower_name,
                     std::vector<std::string>& candidates) const;

  std::vector<std::pair<std::string, std::string>> by_lower_;
};

}  // namespace rideridu
