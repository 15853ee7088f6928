// rideridu-cli openmap's thumbnail stage as a user meets it: Ctrl-C on a
// terminal, a page that carries its thumbnails, two pages in one folder, a
// full disk, and low limits on open files.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>

#include "tests/support/exif_builder.h"
#include "tests/support/shell_command.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::RunCli;
using testing::RunShellCommand;
using testing::TempFolder;
using testing::WriteFile;

// A geotagged photograph with a real picture of width x height, so that its
// thumbnail has to be decoded (it carries none of its own).
std::string PhotoWithPicture(int width, int height, double latitude) {
  // Compresses a picture with TurboJPEG, builds a second JPEG that carries the Exif data, and
  // splices the Exif segment of the second into the first.
  std::vector<uint8_t> pixels(size_t(width) * height * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 % 251);
  tjhandle handle = tjInitCompress();
  // A null buffer makes TurboJPEG allocate one, which must go back through tjFree; the bytes are
  // copied into a string before that.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  tjCompress2(handle, pixels.data(), width, 0, height, TJPF_RGB, &jpeg, &size,
              TJSAMP_420, 85, 0);
  const std::string picture(reinterpret_cast<char*>(jpeg), size);
  tjFree(jpeg);
  tjDestroy(handle);
  testing::Photo exif = testing::GeotaggedPhoto(latitude, 20, 5);
  const std::string built = testing::BuildJpeg(exif);
  // Bytes 0 to 3 are the start marker and the first segment's marker, 4 and 5 that segment's
  // big-endian length. The length counts itself but not the marker, hence + 2: 0x01 0x20 is 288,
  // so 290 bytes are taken. This relies on BuildJpeg putting Exif first.
  const size_t length = (uint8_t(built[4]) << 8 | uint8_t(built[5])) + 2;
  // Start marker, Exif segment, then the rest of the real picture.
  return picture.substr(0, 2) + built.substr(2, length) + picture.substr(2);
}

// Writes `count` photographs named p0.jpg ... into `folder`.
void WritePhotos(const fs::path& folder, int count, int width = 64,
                 int height = 48) {
  fs::create_directories(folder);
  // Built once and written under every name, since compressing hundreds of large pictures would be
  // slow.
  const std::string photo = PhotoWithPicture(width, height, 10);
  for (int i = 0; i < count; ++i)
    WriteFile(folder / ("p" + std::to_string(i) + ".jpg"), photo);
}

// Quotes a path for the shell; the path must not hold a single quote itself.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The page's thumbnail names.
std::vector<std::string> PageKeys(const fs::path& page) {
  const std::string html = ReadFile(page);
  const std::string open = "id=\"photos\">";
  const size_t start = html.find(open);
  // A page without the data element gives an empty list, so callers check the size before they
  // index.
  if (start == std::string::npos) return {};
  const size_t from = start + open.size();
  const auto data = nlohmann::json::parse(
      html.substr(from, html.find("</script>", from) - from));
  // One entry a photograph, in the page's order; a photograph without a thumbnail has an empty
  // name.
  return data.at("th").get<std::vector<std::string>>();
}

// For pages where each photograph has a thumbnail, as an empty key would look for a file named
// ".jpg". A failed ASSERT leaves this helper only, not the test that called it.
void ExpectThumbnailsOf(const fs::path& page) {
  const std::vector<std::string> keys = PageKeys(page);
  ASSERT_FALSE(keys.empty()) << page;
  for (const std::string& key : keys) {
    EXPECT_TRUE(fs::is_regular_file(page.parent_path() / "OpenMap_files" /
                                    (key + ".jpg")))
        << page << " " << key;
  }
}

// Searches subfolders too, so leftovers inside OpenMap_files are found.
std::vector<fs::path> TemporaryFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() == ".tmp") found.push_back(entry.path());
  }
  return found;
}

TEST(CliThumbnailsTest, APageThatCarriesItsThumbnailsWritesNoFolder) {
  TempFolder folder;
  WritePhotos(folder.path(), 3);
  const auto run =
      RunCli("openmap " + Quoted(folder.path()) + " --embed-thumbnails");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  // The bytes FF D8 FF encode to exactly "/9j/", and the quote before it ties the match to the
  // start of a string.
  EXPECT_THAT(ReadFile(folder.path() / "OpenMap.htm"),
              HasSubstr("\"/9j/"));  // a JPEG in base64
  EXPECT_FALSE(fs::exists(folder.path() / "OpenMap_files"));
}

TEST(CliThumbnailsTest, PlantedFilesAreReplacedAndALinkedFolderIsRefused) {
  TempFolder folder;
  WritePhotos(folder.path(), 3);
  // A photo whose frame claims 60000 x 60000 pixels.
  std::string bomb = PhotoWithPicture(64, 64, 10);
  // FF C0 marks the baseline frame. Marker, length and precision take five bytes, then come height
  // and width of two bytes each; 0xEA60 is 60000.
  const size_t frame = bomb.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  bomb.replace(frame + 5, 4, std::string("\xEA\x60\xEA\x60", 4));
  WriteFile(folder.path() / "bomb.jpg", bomb);
  const std::string command = "openmap " + Quoted(folder.path());
  const auto first = RunCli(command);
  // A picture that is too large costs its thumbnail, not the run.
  EXPECT_EQ(first.exit_code, 0) << first.output;
  EXPECT_THAT(first.output,
              HasSubstr("1 photograph is too large to make a thumbnail of: " +
                        (folder.path() / "bomb.jpg").string()));
  const fs::path thumbnails = folder.path() / "OpenMap_files";
  const std::vector<std::string> keys = PageKeys(folder.path() / "OpenMap.htm");
  // The page lists by name, so bomb.jpg is keys[0] and p0.jpg to p2.jpg are keys[1] to keys[3].
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0], "") << "bomb.jpg gets none";

  // A link and a large file planted under two thumbnails' names.
  WriteFile(folder.path() / "secret.txt", "\xFF\xD8\xFF key");
  // The thumbnail has to go first, because create_symlink fails on a name that exists.
  fs::remove(thumbnails / (keys[1] + ".jpg"));
  fs::create_symlink(folder.path() / "secret.txt",
                     thumbnails / (keys[1] + ".jpg"));
  // Starts like a JPEG, so the first bytes alone do not give it away; the size does.
  WriteFile(thumbnails / (keys[2] + ".jpg"),
            "\xFF\xD8\xFF" + std::string(300'000, 'x'));
  EXPECT_EQ(RunCli(command).exit_code, 0);
  for (const std::string& key : {keys[1], keys[2]}) {
    const fs::path thumbnail = thumbnails / (key + ".jpg");
    EXPECT_FALSE(fs::is_symlink(thumbnail));
    EXPECT_LT(fs::file_size(thumbnail), 300'000u);
  }
  // The thumbnail must replace the link itself. Writing through it would have overwritten this
  // file.
  EXPECT_EQ(ReadFile(folder.path() / "secret.txt"), "\xFF\xD8\xFF key");

  // OpenMap_files as a link to another folder: refused and named.
  const fs::path elsewhere = folder.path() / "elsewhere";
  fs::rename(thumbnails, elsewhere);
  fs::create_directory_symlink(elsewhere, thumbnails);
  const std::string page = ReadFile(folder.path() / "OpenMap.htm");
  // With p0.jpg gone, a run that followed the link would have a page to change and a thumbnail,
  // keys[1], to clear away. The unchanged page and files below show that it did neither.
  fs::remove(folder.path() / "p0.jpg");
  const auto refused = RunCli(command);
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_THAT(refused.output,
              HasSubstr("Is a link, not a folder: " + thumbnails.string()));
  EXPECT_EQ(ReadFile(folder.path() / "OpenMap.htm"), page);
  for (const std::string& key : {keys[1], keys[2], keys[3]})
    EXPECT_TRUE(fs::exists(elsewhere / (key + ".jpg"))) << key;
}

TEST(CliThumbnailsTest,
     CtrlCDuringThumbnailsStopsAtOnceAndKeepsTheEarlierPage) {
  TempFolder folder;
  // Many large pictures and a single job make the thumbnail stage last long enough to be
  // interrupted in the middle.
  WritePhotos(folder.path(), 400, 1600, 1200);
  WriteFile(folder.path() / "OpenMap.htm", "earlier");
  int master = -1;
  // The child gets a terminal of its own and its output arrives at master, so the program runs as
  // it would for a user at a screen.
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    ::execl(RIDERIDU_CLI, RIDERIDU_CLI, "openmap", folder.path().c_str(),
            "--jobs", "1", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string shown;
  std::chrono::steady_clock::time_point sent_at{};
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd fd{master, POLLIN, 0};
    // Waits at most 5 ms at a time, so the deadline is looked at even while the program is silent.
    if (::poll(&fd, 1, 5) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the program has gone
    shown.append(buffer, static_cast<size_t>(n));
    // A zero sent_at means the signal has not been sent, so it goes out once. The search covers
    // all output so far, because a read may end in the middle of the word.
    if (sent_at == std::chrono::steady_clock::time_point{} &&
        shown.find("thumbnails: ") != std::string::npos) {
      sent_at = std::chrono::steady_clock::now();
      ::kill(pid, SIGINT);
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Taken after waitpid, so it covers the whole shutdown and not just the last output.
  const auto stopped_after =
      std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - sent_at);
  ::close(master);
  // Without a signal sent, the time measured above has no meaning, so this is checked first.
  ASSERT_NE(sent_at, std::chrono::steady_clock::time_point{}) << shown;
  EXPECT_THAT(shown, ::testing::ContainsRegex("thumbnails: [0-9,]+ of 400"));
  // The program must die of SIGINT itself rather than exit with a code, which is how a calling
  // shell learns of the interruption.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << shown;
  // One thumbnail's decode and the stage's look at the flag; the rest is a
  // loaded machine.
  EXPECT_LT(stopped_after.count(), 250) << shown;
  RecordProperty("stopped_after_ms", static_cast<int>(stopped_after.count()));
  EXPECT_EQ(ReadFile(folder.path() / "OpenMap.htm"), "earlier");
  EXPECT_THAT(TemporaryFiles(folder.path()), ::testing::IsEmpty());
  EXPECT_FALSE(fs::is_empty(folder.path() / "OpenMap_files"))
      << "finished thumbnails stay as cache";
}

// Both pages are written to one output folder and so share its OpenMap_files. Neither run may
// clear away thumbnails that the other page names.
TEST(CliThumbnailsTest, TwoPagesInOneFolderKeepEachOthersThumbnails) {
  TempFolder folder;
  WritePhotos(folder.path() / "one", 30);
  WritePhotos(folder.path() / "two", 30);
  const fs::path out = folder.path() / "out";
  fs::create_directory(out);
  const auto page = [&](const char* photos, const char* name) {
    // Spells out the program's path because these lines go to a plain shell, which the parallel
    // run needs for "&" and "wait".
    return std::string(RIDERIDU_CLI) + " openmap " +
           Quoted(folder.path() / photos) + " -o " + Quoted(out / name);
  };
  // One after the other.
  EXPECT_EQ(RunShellCommand(page("one", "A.htm")).exit_code, 0);
  EXPECT_EQ(RunShellCommand(page("two", "B.htm")).exit_code, 0);
  ExpectThumbnailsOf(out / "A.htm");
  ExpectThumbnailsOf(out / "B.htm");
  // At once, each run on photos of its own.
  fs::remove_all(out);
  fs::create_directory(out);
  // "wait" holds the shell until both background runs have ended, so the pages are complete when
  // they are read.
  const auto both = RunShellCommand("(" + page("one", "A.htm") + " & " +
                                    page("two", "B.htm") + " & wait) 2>&1");
  EXPECT_EQ(both.exit_code, 0) << both.output;
  ExpectThumbnailsOf(out / "A.htm");
  ExpectThumbnailsOf(out / "B.htm");
}

// A file system of `bytes`, mounted for the test; none where mounting is not
// allowed.
class SmallDisk {
 public:
  SmallDisk(const fs::path& where, size_t bytes) : where_(where) {
    fs::create_directory(where_);
    // Mounting usually needs privileges. A failure is only remembered here, and the test asks
    // mounted() and skips.
    mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0,
                       ("size=" + std::to_string(bytes)).c_str()) == 0;
  }
  ~SmallDisk() {
    // MNT_DETACH takes the mount away at once even if something still has a file open there.
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  fs::path where_;
  bool mounted_ = false;
};

TEST(CliThumbnailsTest, AFailedPageWriteRemovesNoThumbnail) {
  TempFolder folder;
  // Declared after folder and therefore destroyed before it, so the disk is unmounted before the
  // folder goes. The size is 4 MiB.
  SmallDisk disk(folder.path() / "disk", 4 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs mount here";
  const fs::path photos = folder.path() / "disk";
  WritePhotos(photos, 10);
  const std::string command = "openmap " + Quoted(photos);
  // A complete page and its thumbnails must exist before the disk is filled; they are what the
  // failed run has to leave alone.
  ASSERT_EQ(RunCli(command).exit_code, 0);
  const std::string page = ReadFile(photos / "OpenMap.htm");
  const std::vector<std::string> keys = PageKeys(photos / "OpenMap.htm");
  // One photograph leaves the page, and the disk fills up.
  fs::remove(photos / "p3.jpg");
  WriteFile(photos / "filler", "");
  // dd writes until no space is left and then fails, which is intended, so its exit code is not
  // looked at.
  RunShellCommand("dd if=/dev/zero of=" + Quoted(photos / "filler") +
                  " bs=64k 2>/dev/null");
  const auto failed = RunCli(command);
  EXPECT_NE(failed.exit_code, 0);
  EXPECT_THAT(failed.output, HasSubstr("Disk write error"));
  EXPECT_EQ(ReadFile(photos / "OpenMap.htm"), page);
  // Includes the thumbnail of p3.jpg: the old page still stands and still names it, although the
  // photograph is gone.
  for (const std::string& key : keys) {
    EXPECT_TRUE(fs::exists(photos / "OpenMap_files" / (key + ".jpg"))) << key;
  }
}

// Drops the files under `folder` from the page cache, so that the next run
// reads them from the disk as on a cold start (the read pool then opens many
// photographs ahead at once).
void EvictFromCache(const fs::path& folder) {
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    // The data is synced before the advice is given, since only pages already written to disk can
    // be dropped. A length of 0 reaches to the end of the file.
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

// Runs gpx and openmap under each pair of open-file limit and job count and compares the output
// byte for byte with that of the first run, which had 1024 files and one job.
TEST(CliThumbnailsTest, TheSameOutputWhateverTheJobsAndTheFileLimit) {
  TempFolder folder;
  const fs::path photos = folder.path() / "photos";
  for (int d = 0; d < 6; ++d) {
    const fs::path sub = photos / ("d" + std::to_string(d));
    fs::create_directories(sub);
    for (int i = 0; i < 60; ++i) {
      // Each photograph gets a latitude of its own: folder 2, file 37 lies at 2.37. A swapped or
      // lost file therefore changes the output.
      WriteFile(
          sub / ("p" + std::to_string(i) + ".jpg"),
          testing::BuildJpeg(testing::GeotaggedPhoto(d + i / 100.0, 20, 5)));
      // Six sidecars a folder, without a position, give the reader further files to open.
      if (i % 10 == 0) {
        WriteFile(sub / ("p" + std::to_string(i) + ".xmp"),
                  "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
      }
    }
  }
  const fs::path program = folder.path() / "program";
  fs::create_directory(program);
  std::string expected_gpx, expected_page;
  // With a limit of 64 and 64 jobs, the program cannot hold even one file open for each job beside
  // its standard streams.
  for (int limit : {1024, 256, 64}) {
    for (const char* jobs : {"1", "0", "64"}) {
      // ulimit changes the limit of this command's shell and its children, not that of the test.
      const std::string prefix =
          "ulimit -n " + std::to_string(limit) + " && " + RIDERIDU_CLI;
      // "0" stands for leaving the option out, so that the program's own choice of jobs is tested
      // too.
      const std::string options =
          (std::string(jobs) == "0" ? "" : std::string(" --jobs ") + jobs) +
          " 2>&1";
      const fs::path gpx = folder.path() / "Data.gpx";
      const fs::path page = folder.path() / "OpenMap.htm";
      // Removed so that a run that writes nothing cannot pass on the page of the run before.
      // OpenMap_files stays, so later runs find thumbnails already there.
      fs::remove(page);
      // Cold comes first, as that run brings the files back into the cache for the warm one.
      for (const bool cold : {true, false}) {
        if (cold) EvictFromCache(photos);
        fs::remove(gpx);
        const auto gpx_run = RunShellCommand(
            prefix + " gpx -r " + Quoted(photos) + " --program-folder " +
            Quoted(program) + " -o " + Quoted(gpx) + options);
        EXPECT_EQ(gpx_run.exit_code, 0)
            << limit << " " << jobs << (cold ? " cold " : " warm ")
            << gpx_run.output;
        if (expected_gpx.empty()) expected_gpx = ReadFile(gpx);
        EXPECT_EQ(ReadFile(gpx), expected_gpx)
            << "limit " << limit << ", jobs " << jobs << (cold ? ", cold" : "");
      }
      const auto page_run =
          RunShellCommand(prefix + " openmap -r " + Quoted(photos) + " -o " +
                          Quoted(page) + options);
      EXPECT_EQ(page_run.exit_code, 0)
          << limit << " " << jobs << page_run.output;
      if (expected_page.empty()) expected_page = ReadFile(page);
      EXPECT_EQ(ReadFile(page), expected_page)
          << "limit " << limit << ", jobs " << jobs;
    }
  }
  // 6 folders of 60 photographs. Without this count, outputs that are equally incomplete would
  // still match each other.
  EXPECT_EQ(testing::CountOf(expected_gpx, "<wpt"), 360);
  ExpectThumbnailsOf(folder.path() / "OpenMap.htm");
}

}  // namespace
}  // namespace rideridu
