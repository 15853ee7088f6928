// Choosing photographs as exiftool and rsync users expect (several
// arguments, --ext, --exclude, --files-from), and where the file goes
// (-o -, -o DIR/).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "tests/cli/run_process.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using testing::Cli;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing::ProcessOptions;
using testing::ProcessRun;
using testing::ReadFile;
using testing::RunProcess;
using testing::TempFolder;
using testing::WriteFile;

// Runs the built command over a small tree of photographs and checks which are chosen, in what
// order, under what names, and where the result lands. The fixture writes the tree afresh for each
// test; the first test reads the chosen names out of GPX sent to standard output, the second
// checks standard output and folder targets. Exit codes and stderr are compared too, with the
// whole run printed on a mismatch.
std::string Photo(double latitude) {
  return testing::BuildJpeg(testing::GeotaggedPhoto(latitude, 20, 5));
}

std::string Describe(const ProcessRun& run) {
  return "exit " + std::to_string(run.exit_code) + "\nstdout: " + run.out +
         "\nstderr: " + run.err;
}

// The waypoints' names of a GPX text, in order.
std::vector<std::string> Names(const std::string& gpx) {
  std::vector<std::string> names;
  const std::regex name("<name>([^<]*)</name>");
  // Each match's first group is the text between the tags, so the document's order is kept and
  // repeated names stay repeated.
  for (auto it = std::sregex_iterator(gpx.begin(), gpx.end(), name);
       it != std::sregex_iterator(); ++it) {
    names.push_back((*it)[1]);
  }
  return names;
}

class CliChoosingTest : public ::testing::Test {
 protected:
  // Six photographs share one position, so only their names tell them apart. The capital extension
  // of y.JPEG and the nested b/tmp exercise the matching of extensions and the recursion.
  void SetUp() override {
    for (const char* path : {"a/x.jpg", "a/y.JPEG", "b/z.jpg", "b/tmp/t.jpg",
                             "c/w.jpg", "c/v.jpg"}) {
      fs::create_directories((root() / path).parent_path());
      WriteFile(root() / path, Photo(10));
    }
  }
  fs::path root() const { return folder_.path() / "photos"; }
  std::string At(const char* relative) const {
    return (root() / relative).string();
  }

  TempFolder folder_;
};

TEST_F(CliChoosingTest, SeveralArgumentsKindsPatternsAndFileLists) {
  const std::string list = (folder_.path() / "list.txt").string();
  // One line ends in LF, one in CRLF, and a blank line follows; the list must still yield just c/w
  // and a/x.
  WriteFile(list, At("c/w.jpg") + "\n" + At("a/x.jpg") + "\r\n\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string input;  // standard input
    std::vector<std::string> names;
  };
  // With a and b given, the common folder is photos, so the name is "a/x"; with a alone it is just
  // "x". Order follows the arguments: c/w.jpg before a gives c/w, a/x, a/y.
  const Case cases[] = {
      // Paths relative to the folder holding every argument.
      {{At("a"), At("b"), "-r"}, "", {"a/x", "a/y", "b/tmp/t", "b/z"}},
      {{At("c/w.jpg"), At("a")}, "", {"c/w", "a/x", "a/y"}},
      {{At("a") + "/", At("c") + "/w.jpg"}, "", {"a/x", "a/y", "c/w"}},
      {{At("a"), "--ext", "jpg"}, "", {"x"}},
      {{At("a"), At("b"), "-r", "--ext", "-jpeg", "--ext", "-Foo"},
       "",
       {"a/x", "b/tmp/t", "b/z"}},
      {{At("b"), "-r", "--exclude", "tmp"}, "", {"z"}},
      // A pattern is on the path relative to its own argument.
      {{At("a"), At("b"), "-r", "--exclude", "tmp/*", "--exclude", "y.*"},
       "",
       {"a/x", "b/z"}},
      {{"--files-from", list}, "", {"c/w", "a/x"}},
      {{At("c/v.jpg"), "--files-from", "-", "-0"},
       At("a/y.JPEG") + '\0' + At("b/z.jpg") + '\0',
       {"c/v", "a/y", "b/z"}},
  };
  for (const Case& c : cases) {
    // Sending the GPX to standard output lets its names be read from the captured run, with no
    // file left in the tree for the next case.
    std::vector<std::string> args = {"gpx", "-o", "-"};
    args.insert(args.end(), c.arguments.begin(), c.arguments.end());
    ProcessOptions options;
    options.input = c.input;
    const ProcessRun run = RunProcess(Cli(args), options);
    EXPECT_EQ(run.exit_code, 0) << Describe(run);
    EXPECT_THAT(Names(run.out), ElementsAreArray(c.names)) << Describe(run);
  }
  const ProcessRun missing =
      RunProcess(Cli({"gpx", At("a"), "--files-from", At("none.txt")}));
  EXPECT_EQ(missing.exit_code, 1) << Describe(missing);
  EXPECT_THAT(missing.err,
              HasSubstr("rideridu-cli: File not found: " + At("none.txt")));
}

// GPX, KML and GeoJSON go to standard output whole, the messages to stderr;
// a page needs a folder. "-o DIR/" makes the last folder.
TEST_F(CliChoosingTest, OutputToStandardOutputOrANewFolder) {
  for (const char* command : {"gpx", "kml", "geojson"}) {
    const ProcessRun run = RunProcess(Cli({command, At("a"), "-o", "-"}));
    EXPECT_EQ(run.exit_code, 0) << Describe(run);
    // Equality, not a substring: any further message on stderr would fail the test. Folder a holds
    // two photographs, hence the 2.
    EXPECT_EQ(run.err,
              std::string("Wrote standard output with 2 ") +
                  (command == std::string("gpx") ? "waypoints" : "photos") +
                  "\n");
    EXPECT_THAT(
        run.out,
        HasSubstr(command == std::string("gpx") ? "<name>x</name>" : "x.jpg"))
        << command;
    if (command == std::string("geojson")) {
      const auto json = nlohmann::json::parse(run.out);
      EXPECT_EQ(json["features"][0]["properties"]["datetime"],
                "2024-05-06T07:08:09");
    }
  }
  // Looks in the directory the test runs in for a leftover file behind the standard output run.
  for (const auto& entry : fs::directory_iterator(fs::current_path())) {
    EXPECT_FALSE(
        entry.path().filename().string().starts_with(".rideridu-stdout"))
        << entry.path();
  }
  // A page on standard output is refused as a usage error, 64, and not a byte is printed.
  const ProcessRun page = RunProcess(Cli({"openmap", At("a"), "-o", "-"}));
  EXPECT_EQ(page.exit_code, 64) << Describe(page);
  EXPECT_EQ(page.out, "");

  // The folder does not exist yet. Links are relative to the file written, so from maps the way to
  // the photograph is ../photos/a/x.jpg.
  const fs::path maps = folder_.path() / "maps";
  const ProcessRun made =
      RunProcess(Cli({"kml", At("a"), "-o", maps.string() + "/"}));
  EXPECT_EQ(made.exit_code, 0) << Describe(made);
  EXPECT_THAT(ReadFile(maps / "Photos.kml"), HasSubstr("../photos/a/x.jpg"));
  // Here the parent "no" is missing as well; only a last folder is created, so the run fails and
  // leaves nothing behind.
  const ProcessRun deeper = RunProcess(
      Cli({"kml", At("a"), "-o", (folder_.path() / "no/maps/").string()}));
  EXPECT_EQ(deeper.exit_code, 1) << Describe(deeper);
  EXPECT_FALSE(fs::exists(folder_.path() / "no"));
}

}  // namespace
}  // namespace rideridu
