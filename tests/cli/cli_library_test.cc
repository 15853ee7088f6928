// rideridu-cli's output commands over a photo library: a tree with what it
// leaves out named, --output, --jobs, the progress line and Ctrl-C.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "tests/cli/run_process.h"
#include "tests/support/container_builders.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using testing::Cli;
using testing::CliAsNobody;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ProcessOptions;
using testing::ProcessRun;
using testing::ReadFile;
using testing::RunOnTerminal;
using testing::RunProcess;
using testing::TempFolder;
using testing::WriteFile;

constexpr const char* kOutputCommands[] = {"gpx",     "google", "bing",
                                           "openmap", "kml",    "geojson"};

std::string Photo(double latitude, double longitude = 20) {
  return testing::BuildJpeg(testing::GeotaggedPhoto(latitude, longitude, 5));
}

std::string Describe(const ProcessRun& run) {
  return "exit " + std::to_string(run.exit_code) + " signal " +
         std::to_string(run.signal) + (run.timed_out ? " TIMED OUT" : "") +
         "\nstdout: " + run.out + "\nstderr: " + run.err;
}

// Every file under `folder` by its relative path, with its bytes.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] =
          ReadFile(entry.path());
  }
  return files;
}

std::string Replaced(std::string text, const std::string& from,
                     const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

class CliLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(program());
    WriteFile(program() / "googleKey.txt", "G-KEY");
    WriteFile(program() / "bingKey.txt", "B-KEY");
  }
  fs::path program() const { return folder_.path() / "program"; }
  fs::path photos() const { return folder_.path() / "photos"; }
  fs::path out() const { return folder_.path() / "out"; }
  std::vector<std::string> Args(const std::string& command,
                                const fs::path& photo_folder,
                                std::vector<std::string> more = {}) const {
    std::vector<std::string> args = {command, photo_folder.string()};
    // The commands that need a key or a pin take the program folder.
    if (command == "google" || command == "bing" || command == "gpx")
      args.insert(args.end(), {"--program-folder", program().string()});
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // A tree with a sidecar, a photo without a position, one that cannot be
  // read and a file that is no photo, for the serial/parallel comparison.
  void WriteMixedTree(const fs::path& root) const {
    testing::Photo no_gps = testing::GeotaggedPhoto(1, 1, {});
    no_gps.gps.clear();
    for (int i = 0; i < 40; ++i) {
      const fs::path folder =
          root / ("20" + std::to_string(10 + i / 10)) / std::to_string(i % 3);
      fs::create_directories(folder);
      WriteFile(folder / ("p" + std::to_string(i) + ".jpg"),
                i % 7 == 3 ? testing::BuildJpeg(no_gps) : Photo(10 + i, i));
    }
    WriteFile(root / "2010/0/p3.xmp",
              testing::BuildXmp(
                  {.latitude = "53,7.9535400N", .longitude = "8,43.1517600E"}));
    WriteFile(root / "2011/1/cut.jpg", Photo(1).substr(0, 60));
    WriteFile(root / "2012/notes.jpg", "no photo");
  }

  TempFolder folder_;
};

// The read pool hands results on in the serial order: one thread and the
// default give the same bytes in every output, messages included.
TEST_F(CliLibraryTest, EveryOutputIsTheSameWithOneThreadAsWithTheDefault) {
  WriteMixedTree(photos());
  const fs::path data = RIDERIDU_TEST_DATA;
  for (const fs::path& source : {data / "photos", data / "formats", photos()}) {
    for (const char* command : kOutputCommands) {
      SCOPED_TRACE(source.string() + " " + command);
      std::vector<ProcessRun> runs;
      for (const char* jobs : {"1", ""}) {
        const fs::path to = out() / (*jobs ? "serial" : "default");
        fs::remove_all(to);
        fs::create_directories(to);
        std::vector<std::string> more = {"-r", "--keep-zero", "--path", "-o",
                                         to.string()};
        if (*jobs) more.insert(more.end(), {"--jobs", jobs});
        if (std::string(command) == "gpx" || std::string(command) == "geojson")
          more.erase(more.begin() + 2);  // no --path
        runs.push_back(RunProcess(Cli(Args(command, source, more))));
      }
      const std::string serial = (out() / "serial").string();
      const std::string parallel = (out() / "default").string();
      EXPECT_EQ(runs[0].exit_code, runs[1].exit_code) << Describe(runs[0]);
      EXPECT_EQ(Replaced(runs[0].out, serial, parallel), runs[1].out);
      EXPECT_EQ(runs[0].err, runs[1].err);
      const auto written = FilesIn(out() / "serial");
      EXPECT_FALSE(written.empty()) << Describe(runs[0]);
      EXPECT_TRUE(written == FilesIn(out() / "default"));
    }
  }
}

// A library as people have one, walked by a user for whom permissions count:
// what is hidden is passed over, every other entry left out is named with its
// reason, and the map goes elsewhere since the photographs' folder is
// read-only.
TEST_F(CliLibraryTest, ATreeNamesEveryEntryLeftOutAndWritesElsewhere) {
  const fs::path root = photos();
  fs::create_directories(root / "2023/01");
  fs::create_directories(root / "2023/02");
  fs::create_directories(root / ".hidden");
  fs::create_directories(root / "secret");
  fs::create_directories(folder_.path() / "elsewhere");
  fs::create_directories(out());
  WriteFile(root / "2023/01/a.jpg", Photo(10));
  WriteFile(root / "2023/02/b.jpg", Photo(11));
  WriteFile(root / "2023/.c.jpg", Photo(12));
  WriteFile(root / ".hidden/h.jpg", Photo(13));
  WriteFile(root / "secret/s.jpg", Photo(14));
  WriteFile(folder_.path() / "elsewhere/e.jpg", Photo(15));
  WriteFile(root / "text.jpg", "no photo");
  fs::create_directory_symlink("../elsewhere", root / "linked");
  fs::create_directory_symlink("..", root / "2023/loop");
  fs::create_symlink("nowhere.jpg", root / "dangling.jpg");
  fs::create_symlink("self.jpg", root / "self.jpg");
  ASSERT_EQ(::mkfifo((root / "fifo.jpg").c_str(), 0644), 0);
  for (const auto& entry : fs::recursive_directory_iterator(folder_.path()))
    ::lchown(entry.path().c_str(), 65534, 65534);
  ::chmod(folder_.path().c_str(), 0755);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.symlink_status().type() == fs::file_type::directory)
      ::chmod(entry.path().c_str(), 0555);
  }
  ::chmod(root.c_str(), 0555);
  ::chmod((root / "secret").c_str(), 0);

  const ProcessRun run = RunProcess(CliAsNobody(
      Args("gpx", root, {"-r", "--follow-links", "-o", out().string()})));
  EXPECT_EQ(run.exit_code, 3) << Describe(run);
  EXPECT_EQ(run.out,
            "Wrote " + (out() / "Data.gpx").string() + " with 3 waypoints\n");
  // Paths relative to the folder argument.
  for (const char* named : {
           "Symbolic link loop, not entered: 2023/loop",
           "Broken symbolic link: dangling.jpg",
           "Not a regular file: fifo.jpg",
           "Folder cannot be read: File access denied: secret",
           "Symbolic link loop: self.jpg",
           "Not a photo or video file this program reads: text.jpg",
       }) {
    EXPECT_THAT(run.err,
                HasSubstr(std::string("rideridu-cli: ") + named + "\n"))
        << named;
  }
  EXPECT_THAT(run.err,
              HasSubstr("\n4 photographs could not be read and were left out: "
                        "dangling.jpg (Broken symbolic link), fifo.jpg (Not a "
                        "regular file), self.jpg (Symbolic link loop), ...\n"
                        "2 folders were left out: 2023/loop (Symbolic link "
                        "loop, not entered), secret (Folder cannot be read: "
                        "File access denied)\n"));
  EXPECT_THAT(run.err, Not(HasSubstr("hidden")));
  EXPECT_THAT(run.err, Not(HasSubstr(".c.jpg")));
  const std::string gpx = ReadFile(out() / "Data.gpx");
  for (const char* name : {"2023/01/a", "2023/02/b", "linked/e"})
    EXPECT_THAT(gpx, HasSubstr(std::string("<name>") + name + "</name>"));
  EXPECT_FALSE(fs::exists(root / "Data.gpx"));

  // Without --follow-links the link to a folder is passed over as a link,
  // and the links of the page lead back from the output to the photos.
  const ProcessRun page = RunProcess(
      CliAsNobody(Args("geojson", root, {"-r", "-o", out().string()})));
  EXPECT_EQ(page.exit_code, 3) << Describe(page);
  EXPECT_EQ(page.out, "Wrote " + (out() / "Photos.geojson").string() +
                          " with 2 photos\n");
  EXPECT_THAT(page.err, Not(HasSubstr("linked")));
  const std::string geojson = ReadFile(out() / "Photos.geojson");
  EXPECT_THAT(geojson, HasSubstr("\"../photos/2023/01/a.jpg\""));
  EXPECT_THAT(geojson, Not(HasSubstr("e.jpg")));

  // Without --recursive only the folder's own entries count, as before.
  const ProcessRun flat =
      RunProcess(CliAsNobody(Args("kml", root, {"-o", out().string()})));
  EXPECT_EQ(flat.exit_code, 1) << Describe(flat);
  EXPECT_THAT(flat.err, HasSubstr("No photograph could be read"));
  EXPECT_THAT(flat.err, HasSubstr("Broken symbolic link: dangling.jpg\n"));
  EXPECT_THAT(flat.err, Not(HasSubstr("secret")));
}

// --output takes a file name or a folder; the written-or-kept rule, the
// atomic write and the file's mode hold there as in the photo folder, and the
// message says where the file went.
TEST_F(CliLibraryTest, OutputGoesWhereAskedUnderTheSameRules) {
  fs::create_directories(photos());
  fs::create_directories(out());
  const fs::path empty = folder_.path() / "empty";
  fs::create_directories(empty);
  WriteFile(photos() / "a.jpg", Photo(10));

  const ProcessRun here = RunProcess(Cli(Args("kml", photos(), {})));
  EXPECT_EQ(here.out,
            "Wrote " + (photos() / "Photos.kml").string() + " with 1 photo\n");
  const ProcessRun same = RunProcess(
      Cli(Args("kml", photos(), {"-o", (photos() / "trip.kml").string()})));
  EXPECT_EQ(same.out,
            "Wrote " + (photos() / "trip.kml").string() + " with 1 photo\n");
  const ProcessRun named = RunProcess(
      Cli(Args("google", photos(), {"-o", (out() / "trip.htm").string()})));
  EXPECT_EQ(named.exit_code, 0) << Describe(named);
  EXPECT_EQ(named.out,
            "Wrote " + (out() / "trip.htm").string() + " with 1 photo\n");
  EXPECT_TRUE(fs::exists(out() / "trip.htm"));
  EXPECT_EQ(RunProcess(Cli(Args("kml", photos(), {"-o", out()}))).exit_code, 0);
  EXPECT_THAT(ReadFile(out() / "Photos.kml"), HasSubstr("../photos/a.jpg"));

  WriteFile(out() / "Data.gpx", "earlier");
  ::chmod((out() / "Data.gpx").c_str(), 0640);
  const ProcessRun kept = RunProcess(Cli(Args("gpx", empty, {"-o", out()})));
  EXPECT_EQ(kept.exit_code, 1) << Describe(kept);
  EXPECT_THAT(kept.err, HasSubstr("The earlier file \"Data.gpx\" was kept."));
  EXPECT_EQ(ReadFile(out() / "Data.gpx"), "earlier");
  const ProcessRun replaced =
      RunProcess(Cli(Args("gpx", photos(), {"--output", out()})));
  EXPECT_EQ(replaced.exit_code, 0) << Describe(replaced);
  EXPECT_THAT(ReadFile(out() / "Data.gpx"), HasSubstr("<wpt"));
  struct stat info {};
  ASSERT_EQ(::stat((out() / "Data.gpx").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  for (const auto& entry : fs::directory_iterator(out()))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();

  const ProcessRun missing = RunProcess(
      Cli(Args("gpx", photos(), {"-o", (folder_.path() / "no/x.gpx")})));
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_THAT(missing.err, HasSubstr("Folder not found: " +
                                     (folder_.path() / "no").string()));
}

// A sweep made slow (every open of a photograph waits under strace) so that
// it lasts long enough to be watched and interrupted. Opens, not reads: on a
// disk that makes it wait, a sweep reads photographs in batches that no
// single system call stands for.
std::vector<std::string> Slowed(const std::vector<std::string>& command,
                                int delay_us) {
  std::vector<std::string> args = {
      "strace",
      "-f",
      "--seccomp-bpf",  // only the opens stop under strace
      "-qq",
      "-E",
      "ASAN_OPTIONS=detect_leaks=0",
      "-o",
      "/dev/null",
      "-e",
      "trace=openat",
      "-e",
      "inject=openat:delay_enter=" + std::to_string(delay_us)};
  args.insert(args.end(), command.begin(), command.end());
  return args;
}

TEST_F(CliLibraryTest, AProgressLineOnlyOnATerminalAndNeverWithQuiet) {
  fs::create_directories(photos());
  for (int i = 0; i < 200; ++i)
    WriteFile(photos() / ("p" + std::to_string(i) + ".jpg"), Photo(i % 80));
  WriteFile(photos() / "cut.jpg", Photo(1).substr(0, 60));
  const auto command = [&](std::vector<std::string> more) {
    more.insert(more.end(), {"--jobs", "2", "-o", out().string()});
    return Slowed(Cli(Args("gpx", photos(), more)), 6000);
  };
  fs::create_directories(out());
  int status = 0;
  const std::string shown = RunOnTerminal(command({}), status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << shown;
  EXPECT_THAT(shown, ::testing::ContainsRegex(
                         "\r\x1B\\[K[0-9]+ read, [0-9]+ with a position, "
                         "[0-9]+ skipped, [0-9]+ photos/s"));
  // Wiped before the messages.
  EXPECT_THAT(shown, HasSubstr("\r\x1B[Krideridu-cli: "));
  EXPECT_THAT(RunOnTerminal(command({"--quiet"}), status),
              Not(HasSubstr("photos/s")));
  EXPECT_THAT(RunProcess(command({})).err, Not(HasSubstr("photos/s")));
}

// Whether process `pid` has its output file open in `folder`: a named
// temporary file there, or an unnamed one (O_TMPFILE) among its descriptors.
bool WritingInto(pid_t pid, const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".tmp") return true;
  }
  const std::string unnamed = folder.string() + "/#";
  for (const auto& entry :
       fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string target = fs::read_symlink(entry.path(), ec).string();
    if (!ec && target.starts_with(unnamed) && target.ends_with(" (deleted)"))
      return true;
  }
  return false;
}

// Ctrl-C stops the sweep within a read, leaves the earlier file and no
// temporary file, and ends the command by the signal.
TEST_F(CliLibraryTest, CtrlCStopsTheSweepAtOnceAndKeepsTheEarlierFile) {
  fs::create_directories(photos());
  for (int i = 0; i < 1000; ++i)
    WriteFile(photos() / ("p" + std::to_string(i) + ".jpg"), Photo(i % 80));
  WriteFile(photos() / "Data.gpx", "earlier");
  std::chrono::steady_clock::time_point sent_at;
  ProcessOptions options;
  options.while_running = [&](pid_t strace_pid) {
    const std::string children = "/proc/" + std::to_string(strace_pid) +
                                 "/task/" + std::to_string(strace_pid) +
                                 "/children";
    for (int i = 0; i < 3000; ++i) {
      pid_t cli = 0;
      if (std::ifstream(children) >> cli && WritingInto(cli, photos())) {
        // Well into the sweep, not at its start.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sent_at = std::chrono::steady_clock::now();
        ::kill(cli, SIGINT);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  const ProcessRun run =
      RunProcess(Slowed(Cli(Args("gpx", photos(), {})), 5000), options);
  const auto stopped_after =
      std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - sent_at);
  ASSERT_NE(sent_at, std::chrono::steady_clock::time_point{}) << Describe(run);
  EXPECT_EQ(run.signal, SIGINT) << Describe(run);
  // Within a read (5 ms here) and the sweep's look at the flag (10 ms); the
  // rest is strace and a loaded machine.
  EXPECT_LT(stopped_after.count(), 100) << Describe(run);
  RecordProperty("stopped_after_ms", static_cast<int>(stopped_after.count()));
  EXPECT_EQ(ReadFile(photos() / "Data.gpx"), "earlier");
  for (const auto& entry : fs::directory_iterator(photos()))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

}  // namespace
}  // namespace rideridu
