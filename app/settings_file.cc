// Reading and writing the settings file.
#include "app/settings_file.h"

#include <cerrno>
#include <charconv>

#include "base/atomic_file.h"
#include "base/file_error.h"
#include "output/config_folder.h"
#include "output/small_file.h"

namespace rideridu {

namespace {

// Reads the settings text field by field with one moving position, and writes it back as four
// lines through an atomic file. ReadLine and ReadWholeNumber both move past the end of their line,
// so fields must be asked for in the order SettingsText writes them: the folder, then three
// numbers.
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void SettingsReader::SkipLine() {
  while (pos_ < text_.size() && !IsLineEnd(text_[pos_])) ++pos_;
  // Two separate checks take CR LF as one line end and a lone CR or LF as well.
  if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
}

std::string SettingsReader::ReadLine() {
  const size_t start = pos_;
  while (pos_ < text_.size() && !IsLineEnd(text_[pos_])) ++pos_;
  std::string line = text_.substr(start, pos_ - start);
  SkipLine();
  return line;
}

// From "\r\n 12 abc\r\n5" the first call gives 12 and the next 5. An empty line is skipped, so a
// missing number takes the value of the line after it.
int SettingsReader::ReadWholeNumber() {
  while (pos_ < text_.size() &&
         (IsBlank(text_[pos_]) || IsLineEnd(text_[pos_]))) {
    ++pos_;
  }
  if (pos_ >= text_.size()) return 0;
  const size_t start = pos_;
  while (pos_ < text_.size() && !IsBlank(text_[pos_]) &&
         !IsLineEnd(text_[pos_])) {
    ++pos_;
  }
  std::string_view word(text_.data() + start, pos_ - start);
  // from_chars accepts no plus sign, so "+5" is read as "5"; "+-5" keeps its plus and is refused.
  if (word.size() > 1 && word[0] == '+' && word[1] != '-')
    word.remove_prefix(1);
  int value = 0;
  const auto [end, error] =
      std::from_chars(word.data(), word.data() + word.size(), value);
  // The end check refuses "12x", where from_chars stops at the x without an error. A number too
  // large for int fails too.
  if (error != std::errc() || end != word.data() + word.size()) {
    if (file_.empty()) throw FileError("Invalid numeric input");
    // Thrown before SkipLine, so the position is still on the line of the bad word.
    throw FileError("Invalid numeric input: " + file_.string() + ", line " +
                    std::to_string(LineNumber()));
  }
  SkipLine();
  return value;
}

int SettingsReader::LineNumber() const {
  // A CR LF ends one line, as does a lone CR or LF.
  int line = 1;
  for (size_t i = 0; i < pos_ && i < text_.size(); ++i) {
    if (text_[i] == '\n' ||
        (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) {
      ++line;
    }
  }
  return line;
}

std::string ReadSettingsFile(const std::filesystem::path& file) {
  try {
    std::optional<SmallFile> read =
        ReadSmallFile(file, kMaxSettingsBytes, "Settings file is too large");
    // Thrown inside the try, so that the handler below adds the file's name.
    if (!read) ThrowFileError(ENOENT);
    return std::move(read->bytes);
  } catch (const FileError& error) {
    throw FileError(std::string(error.what()) + ": " + file.string());
  }
}

SettingsReader OpenSettingsFile(const std::filesystem::path& file) {
  return SettingsReader(ReadSettingsFile(file), file);
}

std::string SettingsText(const Settings& settings) {
  return settings.photo_folder + "\r\n" +
         std::to_string(settings.google_map_style) + "\r\n" +
         std::to_string(settings.bing_map_style) + "\r\n" +
         std::to_string(settings.marker_type) + "\r\n";
}

void WriteSettingsFile(const std::filesystem::path& file,
                       const Settings& settings) {
  AtomicFile out(file);
  out.Write(SettingsText(settings));
  // Comes last, so an exception in Write leaves the new text uncommitted.
  out.Commit();
}

}  // namespace rideridu
