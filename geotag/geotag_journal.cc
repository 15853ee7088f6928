// Journal lines are tab-separated: "created" or "changed", the sidecar's
// absolute path (tabs, newlines and backslashes escaped), what the run wrote
// and what stood there before, both in base64 so any byte survives.
#include "geotag/geotag_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/atomic_file.h"
#include "base/file_error.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;

// Keeps a log from which the sidecar writes of a run can be taken back. Create opens a new file
// and writes the header, and Record appends a synced line with the new and the earlier bytes
// before the caller writes the sidecar. UndoJournal reads the whole log, then walks it backwards,
// comparing each sidecar with both contents before it removes or restores it. Base64 and
// EscapePath keep tabs and newlines out of the fields, so the undo can split on them.
constexpr std::string_view kHeader = "# rideridu geotag journal 1\n";
constexpr char kBase64[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// "Ma" becomes "TWE=": three bytes give four digits, and a last group short of one or two bytes is
// filled up with '='. The casts to uint8_t keep bytes above 127 from going negative.
std::string Base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
    out += kBase64[n >> 18 & 63];
    out += kBase64[n >> 12 & 63];
    out += i + 1 < bytes.size() ? kBase64[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64[n & 63] : '=';
  }
  return out;
}

// Strict, so a damaged field is refused rather than half decoded. Empty text decodes to an empty
// string, which is what a "created" line holds as its last field.
std::optional<std::string> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t n = 0;
    int padding = 0;
    for (int j = 0; j < 4; ++j) {
      const char c = text[i + j];
      int v;
      if (c >= 'A' && c <= 'Z')
        v = c - 'A';
      else if (c >= 'a' && c <= 'z')
        v = c - 'a' + 26;
      else if (c >= '0' && c <= '9')
        v = c - '0' + 52;
      else if (c == '+')
        v = 62;
      else if (c == '/')
        v = 63;
      else if (c == '=' && i + 4 == text.size() && j >= 2) {
        // Accepted just in the last two places of the last group; each '=' drops one output byte
        // below, so "TWE=" gives two.
        v = 0;
        ++padding;
      } else
        return std::nullopt;
      if (padding > 0 && c != '=') return std::nullopt;
      n = n << 6 | static_cast<uint32_t>(v);
    }
    out += static_cast<char>(n >> 16 & 0xFF);
    if (padding < 2) out += static_cast<char>(n >> 8 & 0xFF);
    if (padding < 1) out += static_cast<char>(n & 0xFF);
  }
  return out;
}

// The backslash is escaped as well, so a path holding a real backslash and t does not come back as
// a tab.
std::string EscapePath(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

std::string UnescapePath(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      ++i;
      out += text[i] == 't' ? '\t' : text[i] == 'n' ? '\n' : text[i];
    } else {
      out += text[i];
    }
  }
  return out;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

std::optional<std::string> ReadFileIfThere(const fs::path& path) {
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; the check on the open
  // descriptor then refuses it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    ThrowFileError(errno);
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw FileError("Not a regular file");
  }
  std::string bytes;
  char block[65536];
  while (true) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Kept before close, which may change errno.
      const int error = errno;
      ::close(fd);
      ThrowFileError(error);
    }
    if (n == 0) break;
    bytes.append(block, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

namespace {

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc;
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

GeotagJournal GeotagJournal::Create(const fs::path& folder,
                                    const std::optional<fs::path>& file) {
  fs::path path;
  if (file) {
    path = *file;
  } else {
    const fs::path journals = folder / kJournalFolder;
    if (::mkdir(journals.c_str(), 0755) != 0 && errno != EEXIST) {
      ThrowFileError(errno);
    }
    path = journals / (UtcStamp() + ".tsv");
  }
  // Never over another journal: a second run in the same second gets "-2".
  const fs::path stem = path.parent_path() / path.stem();
  const std::string extension = path.extension().string();
  for (int n = 1;; ++n) {
    const fs::path candidate =
        n == 1 ? path
               : fs::path(stem.string() + "-" + std::to_string(n) + extension);
    const int fd =
        ::open(candidate.c_str(),
               O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
      // Owns the descriptor before the header is written, so it is closed if that write throws.
      GeotagJournal journal(fs::absolute(candidate), fd);
      WriteAll(fd, kHeader);
      return journal;
    }
    if (errno != EEXIST || n >= 1000) ThrowFileError(errno);
  }
}

GeotagJournal::GeotagJournal(GeotagJournal&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), entries_(other.entries_) {
  // Otherwise both objects would close the same descriptor.
  other.fd_ = -1;
}

GeotagJournal::~GeotagJournal() {
  if (fd_ >= 0) ::close(fd_);
}

void GeotagJournal::Record(const fs::path& sidecar,
                           const std::optional<std::string>& earlier,
                           std::string_view written) {
  // One write a line: a line is whole in the file or missing its end, which
  // the undo skips.
  const std::string line = std::string(earlier ? "changed" : "created") + "\t" +
                           EscapePath(fs::absolute(sidecar).string()) + "\t" +
                           Base64(written) + "\t" +
                           (earlier ? Base64(*earlier) : "") + "\n";
  WriteAll(fd_, line);
  // The line must be on disk before the caller touches the sidecar; entries_ counts the lines that
  // got that far.
  if (::fdatasync(fd_) != 0) ThrowFileError(errno);
  ++entries_;
}

UndoResult UndoJournal(const fs::path& journal) {
  std::optional<std::string> text = ReadFileIfThere(journal);
  if (!text) throw FileError("File not found");
  if (!std::string_view(*text).starts_with(kHeader)) {
    throw FileError("Not a geotag journal");
  }
  struct Line {
    bool created;
    fs::path path;
    std::string written;
    std::string earlier;
  };
  // All lines are parsed before any sidecar is touched, so a malformed line throws with the folder
  // unchanged.
  std::vector<Line> lines;
  size_t at = kHeader.size();
  while (at < text->size()) {
    const size_t end = text->find('\n', at);
    if (end == std::string::npos) break;  // cut by a kill: never written
    const std::string_view line(text->data() + at, end - at);
    at = end + 1;
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
      const size_t tab = line.find('\t', start);
      // Without a further tab the count is clipped to the rest of the line, so a "created" line
      // ending in a tab still gives its fourth, empty field.
      fields.push_back(line.substr(start, tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    std::optional<std::string> written, earlier;
    if (fields.size() != 4 ||
        (fields[0] != "created" && fields[0] != "changed") ||
        !(written = FromBase64(fields[2])) ||
        !(earlier = FromBase64(fields[3]))) {
      throw FileError("Not a geotag journal");
    }
    lines.push_back({fields[0] == "created", UnescapePath(fields[1]),
                     std::move(*written), std::move(*earlier)});
  }
  UndoResult result;
  // For a sidecar recorded twice, A to B and then B to C, going backwards restores B and then A.
  // Going forwards, C would not match the first line's B and would be left alone.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    try {
      const std::optional<std::string> now = ReadFileIfThere(line->path);
      const std::optional<std::string> before =
          line->created ? std::nullopt : std::optional(line->earlier);
      // Tested first: it covers a run stopped after Record but before the sidecar was written. No
      // file and an empty file differ here, so a created sidecar counts as unchanged only when it
      // is gone.
      if (now == before) {
        ++result.unchanged;
      } else if (now != line->written) {
        result.left_alone.emplace_back(line->path, "changed since the run");
      } else if (line->created) {
        if (::unlink(line->path.c_str()) != 0) ThrowFileError(errno);
        ++result.removed;
      } else {
        AtomicFile file(line->path);
        file.Write(line->earlier);
        file.Commit();
        ++result.restored;
      }
    } catch (const FileError& e) {
      result.left_alone.emplace_back(line->path, e.what());
    }
  }
  // With anything left alone the journal stays, so the earlier content it holds is not lost.
  if (result.left_alone.empty()) {
    std::error_code ec;
    if (fs::remove(journal, ec)) {
      result.journal_removed = true;
      // The journal folder goes too once it holds nothing else.
      const fs::path folder = journal.parent_path();
      // fs::remove fails on a folder that is not empty, and the name check spares other folders
      // that a journal was placed in.
      if (folder.filename() == kJournalFolder) fs::remove(folder, ec);
    }
  }
  return result;
}

}  // namespace rideridu
