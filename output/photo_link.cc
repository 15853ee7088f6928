// Links and shown names of the photographs.
#include "photo_link.h"

#include <system_error>

#include "escape.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;

fs::path Absolute(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : path, ec);
  if (ec) absolute = path;
  absolute = absolute.lexically_normal();
  // "/a/b/" and "/a/b" are the same folder.
  if (!absolute.has_filename() && absolute.has_relative_path()) {
    absolute = absolute.parent_path();
  }
  return absolute;
}

// The length of the UTF-8 character at `at`, or 0 when the bytes there are
// none (overlong forms, surrogates and values above U+10FFFF included).
size_t Utf8Length(std::string_view s, size_t at) {
  const auto byte = [&](size_t i) {
    return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u;
  };
  const unsigned c = byte(at);
  const auto cont = [&](size_t i) { return (byte(i) & 0xC0) == 0x80; };
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return cont(at + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned c1 = byte(at + 1);
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F)) return 0;
    return cont(at + 1) && cont(at + 2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned c1 = byte(at + 1);
    if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F)) return 0;
    return cont(at + 1) && cont(at + 2) && cont(at + 3) ? 4 : 0;
  }
  return 0;
}

}  // namespace

std::string LinkBase(const fs::path& root, const fs::path& output_folder) {
  const fs::path from = Absolute(output_folder);
  const fs::path to = Absolute(root);
  if (from == to) return "";
  const fs::path relative = to.lexically_relative(from);
  if (relative.empty()) return to.generic_string();
  return relative == "." ? "" : relative.generic_string();
}

std::string JoinLink(std::string_view base, std::string_view relative_path) {
  if (base.empty()) return std::string(relative_path);
  std::string link(base);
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
    url += PercentEncodeQueryValue(link.substr(start, end - start));
    if (end == std::string_view::npos) break;
    url += '/';
    start = end + 1;
  }
  return url;
}

std::string ShownName(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = Utf8Length(bytes, i);
    if (n == 0) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
      ++i;
    } else if (bytes[i] == '\\') {
      out += "\\\\";
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string FolderTitle(const std::filesystem::path& root) {
  std::filesystem::path title =
      std::filesystem::absolute(root).lexically_normal();
  if (!title.has_filename()) title = title.parent_path();
  return title.filename().empty() ? title.string() : title.filename().string();
}

}  // namespace rideridu
