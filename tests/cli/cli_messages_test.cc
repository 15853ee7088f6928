// What rideridu-cli says and how it ends: the exit statuses, the files left
// out (capped on a terminal), names shown as they are, the line on what was
// written last, and the JSON summary.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/cli/run_process.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using testing::Cli;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ProcessRun;
using testing::ReadFile;
using testing::RunOnTerminal;
using testing::RunProcess;
using testing::TempFolder;
using testing::WriteFile;

// Most tests vary just the latitude; Photo(0, 0) gives the position that is reported as no GPS
// fix.
std::string Photo(double latitude, double longitude = 20) {
  return testing::BuildJpeg(testing::GeotaggedPhoto(latitude, longitude, 5));
}
// The first 60 bytes keep the start of a JPEG but cut its Exif data short, so the file is taken
// for a photograph and then fails to be read.
std::string Cut() { return Photo(1).substr(0, 60); }
// What the reader says of Cut().
constexpr const char* kCutError =
    "IFD0 directory runs past the end of the Exif data";

std::string Describe(const ProcessRun& run) {
  return "exit " + std::to_string(run.exit_code) + "\nstdout: " + run.out +
         "\nstderr: " + run.err;
}

// The search moves on by one character, so overlapping matches would count separately: "aa" is
// found twice in "aaa". The texts counted here cannot overlap themselves.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

// GoogleTest makes a new fixture object for each test, so each has its own temporary folder and
// the name "photos" can be used again without clashes.
class CliMessagesTest : public ::testing::Test {
 protected:
  fs::path Folder(
      const std::string& name,
      const std::vector<std::pair<std::string, std::string>>& files) const {
    // Parents are made as needed and an existing folder is no error, so a later call can add
    // "photos/sub" inside an earlier "photos".
    const fs::path folder = folder_.path() / name;
    fs::create_directories(folder);
    for (const auto& [file, bytes] : files) WriteFile(folder / file, bytes);
    return folder;
  }

  TempFolder folder_;
};

TEST_F(CliMessagesTest, ExitStatusesSayWhatWasWritten) {
  // Three readable photographs of which one is usable: zero.jpg lies at 0, 0 and far.jpg at
  // latitude 95. These are the two counted in the first case below.
  const std::string good = Folder("good", {{"a.jpg", Photo(10)},
                                           {"zero.jpg", Photo(0, 0)},
                                           {"far.jpg", Photo(95)}})
                               .string();
  const std::string partly =
      Folder("partly", {{"a.jpg", Photo(10)}, {"cut.jpg", Cut()}}).string();
  const std::string none = Folder("none", {{"cut.jpg", Cut()}}).string();
  // A program folder without key files, for the command that needs one.
  const std::string no_keys = Folder("program", {}).string();
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string says;  // on stderr
  };
  // The cases share folders and run in order. `kml` without --output writes its map beside the
  // photographs, so the `list` after it meets that file too and must still end with 3.
  const Case cases[] = {
      // Photographs without a usable position are counted, not errors.
      {{"gpx", good}, 0, "2 photographs have no usable position"},
      {{"list", good}, 0, ""},
      {{"kml", partly},
       3,
       std::string("rideridu-cli: ") + kCutError + ": cut.jpg"},
      {{"list", partly}, 3, "cut.jpg"},
      {{"geojson", none}, 1, "No photograph could be read"},
      {{"list", none}, 1, "cut.jpg"},
      {{"google", good, "--program-folder", no_keys}, 2, "No Google Maps key"},
      {{"frob"}, 64, "rideridu-cli: Unknown command: frob\n"},
      {{"gpx", good, "--frob"}, 64, "rideridu-cli: Unknown option: --frob\n"},
      {{"gpx", good, "-r", "--max-depth=-1"},
       64,
       "--max-depth: takes a number of levels, 0 or more, not '-1'"},
  };
  for (const Case& c : cases) {
    const ProcessRun run = RunProcess(Cli(c.arguments));
    EXPECT_EQ(run.exit_code, c.status) << c.arguments[0] << Describe(run);
    EXPECT_THAT(run.err, HasSubstr(c.says)) << c.arguments[0];
  }
  // The statuses in the help depend on the command: `google` names 2 for a missing key, while
  // `gpx` and `list` below must not mention it.
  const ProcessRun help = RunProcess(Cli({"google", "--help"}));
  for (const char* status : {"0 written", "3 written but", "1 nothing",
                             "2 no map key", "64 wrong", "130 interrupted"}) {
    EXPECT_THAT(help.out, HasSubstr(status));
  }
  // A command that needs no key does not speak of one.
  EXPECT_THAT(RunProcess(Cli({"gpx", "--help"})).out,
              AllOf(HasSubstr("64 wrong usage"), Not(HasSubstr("map key"))));
  EXPECT_THAT(RunProcess(Cli({"list", "--help"})).out,
              AllOf(HasSubstr("130 interrupted"), Not(HasSubstr("map key"))));
}

// On a terminal ten files a reason are named and the rest counted; --verbose
// and a stderr that is no terminal name all. The written line comes last.
TEST_F(CliMessagesTest, FilesLeftOutAreCappedOnATerminal) {
  std::vector<std::pair<std::string, std::string>> files = {
      {"good.jpg", Photo(10)}};
  // Adding 10 gives two-digit names, cut10.jpg to cut23.jpg: fourteen files with one reason, four
  // above the cap of ten.
  for (int i = 0; i < 14; ++i) {
    files.emplace_back("cut" + std::to_string(i + 10) + ".jpg", Cut());
  }
  files.emplace_back("zero.jpg", Photo(0, 0));
  const std::string photos = Folder("photos", files).string();
  // Ending in ": cut" makes this match the lines that name a file and not the "and 4 more" line,
  // which has the same reason but no name.
  const std::string named = std::string("rideridu-cli: ") + kCutError + ": cut";
  int status = 0;
  // With `-o -` the map goes to standard output, which is the same terminal as the messages, so
  // `shown` holds both. `status` is a raw wait status and needs the WIFEXITED macros.
  const std::string shown =
      RunOnTerminal(Cli({"gpx", photos, "-o", "-"}), status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << shown;
  EXPECT_EQ(Count(shown, named), 10u) << shown;
  // 14 - 10 = 4 are left to count. The line ends in \r\n because the terminal puts a carriage
  // return before the newline.
  EXPECT_THAT(shown, HasSubstr(std::string("rideridu-cli: ") + kCutError +
                               ": \xE2\x80\xA6 and 4 more (`--verbose` lists "
                               "them all)\r\n"));
  // The cap goes by reason, so zero.jpg is named although the ten places of the other reason are
  // used up.
  EXPECT_THAT(shown, HasSubstr("rideridu-cli: no GPS fix: 0\xC2\xB0 "
                               "0\xC2\xB0: zero.jpg"));
  const size_t written = shown.find("Wrote standard output with 1 waypoint");
  // Without this stop a missing line would pass the next check, since npos is greater than any
  // position.
  ASSERT_NE(written, std::string::npos) << shown;
  EXPECT_GT(written, shown.rfind("rideridu-cli:"));
  EXPECT_EQ(
      Count(RunOnTerminal(Cli({"gpx", photos, "-o", "-", "--verbose"}), status),
            named),
      14u);
  // Here stderr is no terminal, so all fourteen are named without --verbose.
  const ProcessRun piped = RunProcess(Cli({"gpx", photos}));
  EXPECT_EQ(Count(piped.err, named), 14u);
  EXPECT_THAT(piped.err, Not(HasSubstr("more (")));

  // -q keeps the summary and the written line, -qq only what stops.
  const ProcessRun quiet = RunProcess(Cli({"gpx", photos, "-q"}));
  EXPECT_EQ(Count(quiet.err, named), 0u);
  EXPECT_THAT(quiet.err, HasSubstr("14 photographs could not be read"));
  EXPECT_THAT(quiet.out, HasSubstr("Wrote "));
  const ProcessRun quieter = RunProcess(Cli({"gpx", photos, "-qq"}));
  // Joining both streams checks at once that nothing was printed; the exit status alone still
  // tells that files were left out.
  EXPECT_EQ(quieter.err + quieter.out, "");
  EXPECT_EQ(quieter.exit_code, 3);
  // With no readable photograph the command cannot do its work, and that message comes through
  // even -qq.
  const ProcessRun stops =
      RunProcess(Cli({"gpx", Folder("cut", {{"c.jpg", Cut()}}), "-qq"}));
  EXPECT_THAT(stops.err, HasSubstr("No photograph could be read"));
}

// caf\xE9.jpg beside café.jpg, a newline and U+202E in a name: every message
// and listing shows each name as it is, on one line.
TEST_F(CliMessagesTest, NamesAreShownAsTheyAre) {
  // A lone E9 byte is not valid UTF-8, while C3 A9 is the same letter in valid UTF-8. U+202E is
  // valid too, but it reverses the direction of the text after it and so has to be escaped as
  // well.
  const std::string photos =
      Folder("photos", {{"good.jpg", Photo(10)},
                        {"caf\xE9.jpg", Cut()},
                        {"caf\xC3\xA9.jpg", Cut()},
                        {"a\nrideridu-cli: forged.jpg", Cut()},
                        {"\xE2\x80\xAEgpj.jpg", Cut()}})
          .string();
  const ProcessRun run = RunProcess(Cli({"gpx", photos}));
  EXPECT_EQ(run.exit_code, 3) << Describe(run);
  // The doubled backslashes stand for a visible backslash in the output. The newline at the end of
  // each text checks that the name is shown to its end.
  for (const char* shown :
       {": caf\\xE9.jpg\n", ": caf\xC3\xA9.jpg\n",
        ": a\\x0Arideridu-cli: forged.jpg\n", ": \\u202Egpj.jpg\n"}) {
    EXPECT_THAT(run.err, HasSubstr(shown)) << shown;
  }
  // A raw newline in the name would start a line that looks like one of the program's own
  // messages.
  EXPECT_THAT(run.err, Not(HasSubstr("\nrideridu-cli: forged")));
  EXPECT_THAT(run.err, Not(HasSubstr("\xE2\x80\xAE")));

  // The `gpx` run above wrote its map into this folder; exactly five names below mean that it is
  // not listed as a photograph.
  const ProcessRun json = RunProcess(Cli({"list", "--json", photos}));
  std::vector<std::string> files;
  for (const auto& photo : nlohmann::json::parse(json.out)) {
    files.push_back(
        fs::path(photo["file"].get<std::string>()).filename().string());
  }
  // The escapes are still there after parsing, so they are part of the JSON string's value and the
  // two spellings of café stay apart.
  EXPECT_THAT(files,
              ::testing::UnorderedElementsAre("caf\\xE9.jpg", "caf\xC3\xA9.jpg",
                                              "a\\x0Arideridu-cli: forged.jpg",
                                              "\\u202Egpj.jpg", "good.jpg"));
  const ProcessRun text = RunProcess(Cli({"list", photos}));
  EXPECT_THAT(text.out, HasSubstr("/caf\\xE9.jpg\n"));
  EXPECT_THAT(text.out, Not(HasSubstr("\nrideridu-cli: forged")));
}

TEST_F(CliMessagesTest, ASummaryInJson) {
  const std::string photos = Folder("photos", {{"a.jpg", Photo(10)},
                                               {"b.jpg", Photo(11)},
                                               {"zero.jpg", Photo(0, 0)},
                                               {"cut.jpg", Cut()}})
                                 .string();
  // `--summary -` sends the summary to standard output, which must then hold nothing else, since
  // the whole of it is parsed. The photographs date from 2024, so `--to 2023` excludes them.
  const ProcessRun run =
      RunProcess(Cli({"gpx", photos, "--summary", "-", "--to", "2023"}));
  EXPECT_EQ(run.exit_code, 1) << Describe(run);  // every date left out
  EXPECT_THAT(run.err, HasSubstr("2 photographs were taken outside the dates "
                                 "and left out\n"));
  const auto summary = nlohmann::json::parse(run.out);
  EXPECT_EQ(summary["photos"], 4);
  // The position at 0, 0 counts as one here, though it is not usable: 3 with a position are the 2
  // outside the dates and zero.jpg. With the unreadable cut.jpg that makes the 4 photos.
  EXPECT_EQ(summary["with_position"], 3);
  EXPECT_EQ(summary["placed"], 0);
  EXPECT_EQ(summary["outside_dates"], 2);
  EXPECT_EQ(summary["unreadable"], 1);
  // Names are grouped under the reason, in the same words as the messages.
  EXPECT_EQ(summary["left_out"]["no GPS fix"],
            nlohmann::json::array({"zero.jpg"}));
  // Nothing was placed, so no map was written and there is no path to give; the summary itself
  // still appears.
  EXPECT_EQ(summary["written"], false);
  EXPECT_TRUE(summary["output"].is_null());

  // The summary file lies beside the photo folder, not in it.
  const fs::path file = folder_.path() / "summary.json";
  const ProcessRun written =
      RunProcess(Cli({"kml", photos, "--summary", file.string()}));
  EXPECT_EQ(written.exit_code, 3) << Describe(written);
  const auto saved = nlohmann::json::parse(ReadFile(file));
  // Without the date limit a.jpg and b.jpg are placed; zero.jpg still is not, and cut.jpg accounts
  // for the status of 3.
  EXPECT_EQ(saved["placed"], 2);
  EXPECT_EQ(saved["output"], (fs::path(photos) / "Photos.kml").string());
  EXPECT_EQ(saved["left_out"][kCutError], nlohmann::json::array({"cut.jpg"}));
  // The time taken varies from run to run, so just its presence as a number and its sign are
  // checked.
  EXPECT_GE(saved["seconds"].get<double>(), 0);
}

// A folder without -r lists its own photographs; --jsonl gives one object a
// line.
TEST_F(CliMessagesTest, ListTakesAFolderAndWritesJsonLines) {
  const fs::path photos =
      Folder("photos", {{"a.jpg", Photo(10)}, {"b.jpg", Photo(11)}});
  // c.jpg must be missing from the result, as the command is run without -r.
  Folder("photos/sub", {{"c.jpg", Photo(12)}});
  const ProcessRun run = RunProcess(Cli({"list", "--jsonl", photos.string()}));
  EXPECT_EQ(run.exit_code, 0) << Describe(run);
  std::vector<std::string> files;
  size_t start = 0;
  // Takes the text up to each newline as one object. A blank line would make the parser throw, and
  // a last line without its newline would be missed and fail the comparison below.
  for (size_t end; (end = run.out.find('\n', start)) != std::string::npos;
       start = end + 1) {
    files.push_back(
        nlohmann::json::parse(run.out.substr(start, end - start))["file"]
            .get<std::string>());
  }
  // The order is checked too, and the paths include the folder as it was given.
  EXPECT_THAT(files, ::testing::ElementsAre((photos / "a.jpg").string(),
                                            (photos / "b.jpg").string()));
}

}  // namespace
}  // namespace rideridu
