// Links and shown names of the photographs.
#include "photo_link.h"

#include <system_error>

#include "escape.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;

fs::path Absolute(const fs::path& path) {
  std::error_code ec;
  // An empty path stands for the current folder, as when the output is a bare file name.
  fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : path, ec);
  if (ec) absolute = path;
  absolute = absolute.lexically_normal();
  // "/a/b/" and "/a/b" are the same folder.
  if (!absolute.has_filename() && absolute.has_relative_path()) {
    absolute = absolute.parent_path();
  }
  return absolute;
}

}  // namespace

std::string LinkBase(const fs::path& root, const fs::path& output_folder) {
  const fs::path from = Absolute(output_folder);
  const fs::path to = Absolute(root);
  if (from == to) return "";
  // The comparison works on the text of the paths and resolves no symbolic links. From "/a/out" to
  // "/a/photos" it gives "../photos"; an empty answer means no relative way exists.
  const fs::path relative = to.lexically_relative(from);
  if (relative.empty()) return to.generic_string();
  return relative == "." ? "" : relative.generic_string();
}

std::string JoinLink(std::string_view base, std::string_view relative_path) {
  if (base.empty()) return std::string(relative_path);
  std::string link(base);
  // A base of "/" already ends in the separator, so "a.jpg" becomes "/a.jpg" and not "//a.jpg".
  if (link.back() != '/') link += '/';
  link += relative_path;
  return link;
}

std::string PhotoUrl(std::string_view link) {
  if (link.starts_with('/')) return "file://" + PercentEncodePath(link);
  std::string url;
  size_t start = 0;
  while (true) {
    const size_t end = link.find('/', start);
    // For the last segment end is npos, and substr() cuts the oversized length down to what is
    // left. Encoding between the slashes keeps them as separators.
    url += PercentEncodeQueryValue(link.substr(start, end - start));
    if (end == std::string_view::npos) break;
    url += '/';
    start = end + 1;
  }
  return url;
}

std::string FolderTitle(const std::filesystem::path& root) {
  std::filesystem::path title =
      std::filesystem::absolute(root).lexically_normal();
  // "/a/photos/" has no file name until its last slash is dropped. For "/" the parent is "/"
  // again, and the whole path becomes the title.
  if (!title.has_filename()) title = title.parent_path();
  return title.filename().empty() ? title.string() : title.filename().string();
}

}  // namespace rideridu
