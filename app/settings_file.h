// The settings file "zoravi.ini": four lines (photo folder, Google style, Bing
// style, marker type), read field by field as the window applies them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rideridu {

inline constexpr const char* kSettingsFileName = "zoravi.ini";

struct Settings {
  std::string photo_folder;  // bytes as stored
  int google_map_style = 0;
  int bing_map_style = 0;
  int marker_type = 0;
};

// Reads the fields of a settings text in order.
class SettingsReader {
 public:
  // `file`, when given, is named in the errors with the line.
  explicit SettingsReader(std::string text, std::filesystem::path file = {})
      : text_(std::move(text)), file_(std::move(file)) {}

  // The rest of the current line, without its line end.
  std::string ReadLine();
  // A whole number: blanks and line ends before it are skipped, it ends at the
  // next blank or line end, and the rest of its line is skipped after it. At
  // the end of the text it reads as 0. Throws FileError "Invalid numeric input"
  // for a word that is no whole number, followed by ": <file>, line <n>".
  int ReadWholeNumber();

 private:
  void SkipLine();
  int LineNumber() const;

  std::string text_;
  std::filesystem::path file_;
  size_t pos_ = 0;
};

// The whole file, read as the key files are: without blocking, only a regular
// file, at most kMaxSettingsBytes. Throws FileError "<reason>: <file>" when it
// cannot be read, is not a regular file ("Not a regular file") or is larger
// ("Settings file is too large").
std::string ReadSettingsFile(const std::filesystem::path& file);
// ReadSettingsFile made into a reader that names the file in its errors.
SettingsReader OpenSettingsFile(const std::filesystem::path& file);
// The four lines, each ended by CR LF.
std::string SettingsText(const Settings& settings);
// Replaces the file atomically. Throws FileError.
void WriteSettingsFile(const std::filesystem::path& file,
                       const Settings& settings);

}  // namespace rideridu
