// The settings file read as the key files are: a FIFO or a device in its place
// fails at once, an oversized one is refused, and every error names the file
// (a bad number its line too).
#include "app/settings_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "base/file_error.h"
#include "output/config_folder.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteFile;

std::string ErrorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const FileError& error) {
    return error.what();
  }
  return "no error";
}

TEST(SettingsFileTest, OnlyASmallRegularFileIsReadAndErrorsNameIt) {
  TempFolder folder;
  const fs::path file = folder.path() / "zoravi.ini";
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string error;
  };
  const Case cases[] = {
      {"a FIFO", [&] { ::mkfifo(file.c_str(), 0600); }, "Not a regular file"},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); },
       "Not a regular file"},
      {"a folder", [&] { fs::create_directory(file); },
       "Is a folder, not a file"},
      {"too large",
       [&] { WriteFile(file, std::string(kMaxSettingsBytes + 1, '\n')); },
       "Settings file is too large"},
      {"missing", [] {}, "File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file);
    c.make();
    auto read = std::async(std::launch::async, [&] {
      return ErrorOf([&] { ReadSettingsFile(file); });
    });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // Let an open blocked on the FIFO go on, then fail.
      ::close(::open(file.c_str(), O_WRONLY | O_NONBLOCK));
      ADD_FAILURE() << "the read blocked";
      continue;
    }
    EXPECT_EQ(read.get(), c.error + ": " + file.string());
  }
  // A full-length folder line fits with room to spare.
  const std::string longest(4096, 'p');
  WriteFile(file, "/" + longest + "\r\n1\r\n2\r\n3\r\n");
  SettingsReader settings = OpenSettingsFile(file);
  EXPECT_EQ(settings.ReadLine(), "/" + longest);
}

TEST(SettingsFileTest, ABadNumberNamesTheFileAndItsLine) {
  TempFolder folder;
  const fs::path file = folder.path() / "zoravi.ini";
  const std::pair<std::string, int> cases[] = {
      {"/photos\r\nx\r\n1\r\n2\r\n", 2},
      {"/photos\r\n1\r\n2\r\n3x\r\n", 4},
      {"/photos\n1\n\n 7.5\n", 4},  // blank lines before a number are skipped
  };
  for (const auto& [text, line] : cases) {
    SCOPED_TRACE(text);
    WriteFile(file, text);
    SettingsReader settings = OpenSettingsFile(file);
    settings.ReadLine();
    EXPECT_EQ(ErrorOf([&] {
                for (int i = 0; i < 3; ++i) settings.ReadWholeNumber();
              }),
              "Invalid numeric input: " + file.string() + ", line " +
                  std::to_string(line));
  }
}

}  // namespace
}  // namespace rideridu
