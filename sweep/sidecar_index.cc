// Finding a photograph's XMP sidecar among its folder's XMP files.
#include "sweep/sidecar_index.h"

#include <algorithm>
#include <optional>

#include "exif/photo_kinds.h"

namespace rideridu {
namespace {

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return out;
}

}  // namespace

bool IsXmpName(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string tail = LowerAscii(name.substr(name.size() - 4));
  return tail == ".xmp";
}

SidecarIndex::SidecarIndex(std::vector<std::string> names) {
  for (std::string& name : names)
    by_lower_.emplace_back(LowerAscii(name), std::move(name));
  std::sort(by_lower_.begin(), by_lower_.end());
}

std::string_view SidecarIndex::Find(std::string_view photo) const {
  if (by_lower_.empty()) return {};
  // The index only narrows the folder's names down to those that can be the
  // photograph's; FindSidecarIn chooses among them, so the walk and a given
  // list of photographs pair alike.
  std::vector<std::string> candidates;
  AddCandidates(LowerAscii(std::string(photo) + ".xmp"), candidates);
  if (const size_t dot = photo.rfind('.'); dot != std::string_view::npos) {
    AddCandidates(LowerAscii(std::string(photo.substr(0, dot)) + ".xmp"),
                  candidates);
  }
  const std::optional<std::string> chosen = FindSidecarIn(photo, candidates);
  if (!chosen) return {};
  const auto it =
      std::lower_bound(by_lower_.begin(), by_lower_.end(),
                       std::make_pair(LowerAscii(*chosen), *chosen));
  return it->second;
}

void SidecarIndex::AddCandidates(const std::string& lower_name,
                                 std::vector<std::string>& candidates) const {
  auto it = std::lower_bound(by_lower_.begin(), by_lower_.end(), lower_name,
                             [](const auto& entry, const std::string& key) {
                               return entry.first < key;
                             });
  for (; it != by_lower_.end() && it->first == lower_name; ++it) {
    candidates.push_back(it->second);
  }
}

}  // namespace rideridu
