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
  explicit SettingsReader(std::string text) : text_(std::move(text)) {}

  // The rest of the current line, without its line end.
  std::string ReadLine();
  // A whole number: blanks and line ends before it are skipped, it ends at the
  // next blank or line end, and the rest of its line is skipped after it. At
  // the end of the text it reads as 0. Throws FileError "Invalid numeric input"
  // for a word that is no whole number.
  int ReadWholeNumber();

 private:
  void SkipLine();

  std::string text_;
  size_t pos_ = 0;
};

// The whole file. Throws FileError when it cannot be read.
std::string ReadSettingsFile(const std::filesystem::path& file);
// The four lines, each ended by CR LF.
std::string SettingsText(const Settings& settings);
// Replaces the file atomically. Throws FileError.
void WriteSettingsFile(const std::filesystem::path& file,
                       const Settings& settings);

}  // namespace rideridu
