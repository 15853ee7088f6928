// The writers' failure paths: what stays when a run cannot write, the modes of
// replaced files, key files that are not what they claim, FIFOs.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <functional>
#include <future>
#include <set>

#include "base/atomic_file.h"
#include "base/file_error.h"
#include "base/temp_file_cleanup.h"
#include "output/bing_page.h"
#include "output/google_page.h"
#include "output/gpx_file.h"
#include "output/map_keys.h"
#include "sweep/marker_sweep.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

using Writer =
    std::function<OutputResult(const PhotoSet& photos, const fs::path& file)>;

// Pairs a writer with the file name it is tested under, so that one loop can put every writer
// through the same failures.
struct NamedWriter {
  const char* file_name;
  Writer write;
};

// The options are static because the returned lambdas refer to them after this function has
// returned; a plain local would be gone by then. A static also needs no capture.
std::vector<NamedWriter> Writers() {
  static const OutputOptions options;
  return {
      {kGpxFileName,
       [](const PhotoSet& photos, const fs::path& file) {
         return WriteGpxFile(photos, file);
       }},
      {"GoogleSatelliteMap.htm",
       [](const PhotoSet& photos, const fs::path& file) {
         return GoogleMapSelect(photos, file, options);
       }},
      {"BingSatelliteMap.htm",
       [](const PhotoSet& photos, const fs::path& file) {
         return BingMapSelect(photos, file, options);
       }},
  };
}

// Looks only at the folder's direct entries, not into subfolders. A name with a leading dot such
// as ".Data.gpx.0123456789ab.tmp" still has the extension ".tmp" and is found.
bool HasTempFiles(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".tmp") return true;
  return false;
}

// The mask drops the file type bits and keeps the permission bits with setuid, setgid and sticky.
// A failed stat gives 0, which equals none of the modes expected below, so a missing file fails
// the comparison.
mode_t ModeOf(const fs::path& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Runs `work` with a deadline; a hang is released with `unblock` and reported.
template <typename Work>
bool FinishesInTime(Work work, const std::function<void()>& unblock) {
  // The future of std::async waits in its destructor until the task ends. Returning after the
  // deadline without releasing the task would therefore hang here all the same.
  auto done = std::async(std::launch::async, work);
  if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
    // Rethrows on the test's thread whatever `work` threw.
    done.get();
    return true;
  }
  // The order matters: the wait has no deadline, so the blocked task must be released first.
  unblock();
  done.wait();
  return false;
}

// Opening the FIFO for writing lets a reader blocked in open() go on.
void OpenFifoForWriting(const fs::path& fifo) {
  // With O_NONBLOCK, opening a FIFO that has no reader fails at once instead of waiting for one,
  // so the helper cannot hang itself.
  const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  if (fd >= 0) ::close(fd);
}

TEST(WriteOrKeepTest, ARunThatWritesNothingKeepsTheEarlierFile) {
  // A photograph that reads without error but holds no position, unlike a missing one.
  testing::Photo no_gps = testing::GeotaggedPhoto(1, 2, {});
  no_gps.gps.clear();
  struct Case {
    const char* what;
    std::vector<std::string> photos;  // "-" for a photograph that is not there
    const char* first_line;
  };
  // One readable photograph decides the message: a.jpg alone or with b.jpg counts as unreadable,
  // but n.jpg beside the missing a.jpg turns the text into "No GPS data present".
  const Case cases[] = {
      {"no photograph readable",
       {"a.jpg", "b.jpg"},
       "  No photograph could be read\nCannot create "},
      {"no position",
       {"n.jpg", "a.jpg"},
       "  No GPS data present\nCannot create "},
      {"no photograph", {}, "  No GPS data present\nCannot create "},
      // Left out for its position, not for being unreadable.
      {"only no-fix positions",
       {"z.jpg", "a.jpg"},
       "  No GPS data present\nCannot create "},
  };
  for (const NamedWriter& writer : Writers()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(writer.file_name) + ", " + c.what);
      TempFolder folder;
      WriteFile(folder.path() / "n.jpg", testing::BuildJpeg(no_gps));
      // Latitude 0 with longitude 0 counts as no fix, so this photograph reads well and still
      // gives no marker.
      WriteFile(folder.path() / "z.jpg",
                testing::BuildJpeg(testing::GeotaggedPhoto(0, 0, {})));
      // a.jpg is missing: reading it fails as for an unreadable photograph.
      const PhotoSet photos{folder.path(), c.photos};
      const fs::path file = folder.path() / writer.file_name;
      // The first run finds no earlier file, so there is nothing to keep and nothing may be
      // created.
      const OutputResult fresh = writer.write(photos, file);
      EXPECT_FALSE(fresh.written);
      EXPECT_FALSE(fresh.earlier_kept);
      EXPECT_FALSE(fs::exists(folder.path() / writer.file_name));
      EXPECT_THAT(fresh.message, ::testing::StartsWith(c.first_line));

      // The second run differs only in the file already in place, whose content must survive
      // unchanged.
      WriteFile(folder.path() / writer.file_name, "earlier");
      const OutputResult kept = writer.write(photos, file);
      EXPECT_TRUE(kept.earlier_kept);
      EXPECT_THAT(kept.message, HasSubstr(std::string("\nThe earlier file \"") +
                                          writer.file_name + "\" was kept."));
      EXPECT_EQ(ReadFile(folder.path() / writer.file_name), "earlier");
      EXPECT_FALSE(HasTempFiles(folder.path()));
    }
  }
}

TEST(WriteOrKeepTest, AFolderThatVanishesDuringTheRunIsReportedAsSuch) {
  TempFolder parent;
  const fs::path folder = parent.path() / "photos";
  fs::create_directory(folder);
  for (const char* name : {"a.jpg", "b.jpg"}) {
    WriteFile(folder / name,
              testing::BuildJpeg(testing::GeotaggedPhoto(1, 2, {})));
  }
  try {
    WriteGpxFile({folder, {"a.jpg", "b.jpg"}}, folder / kGpxFileName, {},
                 {[&](int done, int) {
                   // Called after the first of two photographs, so the folder goes while the run
                   // still has work to do. Returning true asks the run to go on, so the error
                   // comes from the folder and not from a stop.
                   if (done == 1) fs::remove_all(folder);
                   return true;
                 }});
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_STREQ(e.what(), "Folder not found");
  }
}

TEST(AtomicFileTest, AReplacedFileKeepsItsModeAndAReadOnlyOneIsRefused) {
  // With an unnamed temporary file where the file system has them, and with
  // a named one as elsewhere.
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    AllowUnnamedTempFiles(unnamed);
    TempFolder folder;
    const fs::path file = folder.path() / "Data.gpx";
    // Fixes the mask so that the fresh file's mode is known: 0666 without 022 is 0644. The mask
    // belongs to the whole process, so the old one is kept to be put back.
    const mode_t mask = ::umask(022);
    {
      AtomicFile fresh(file);
      fresh.Write("new");
      fresh.Commit();
    }
    EXPECT_EQ(ModeOf(file), 0644u);
    ::chmod(file.c_str(), 0640);
    // Replaced by root, another user's file stays theirs.
    const bool as_root = ::geteuid() == 0;
    // Only root may give a file to another user, so the owner is checked only then.
    if (as_root) {
      ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    {
      AtomicFile replaced(file);
      replaced.Write("replaced");
      replaced.Commit();
    }
    EXPECT_EQ(ReadFile(file), "replaced");
    // A newly made file would get 0644 under this mask, so 0640 shows that the mode came from the
    // replaced file.
    EXPECT_EQ(ModeOf(file), 0640u);
    struct stat owner;
    ASSERT_EQ(::stat(file.c_str(), &owner), 0);
    if (as_root) {
      EXPECT_EQ(owner.st_uid, 65534u);
    }
    {
      // kOwnerOnly wins over the mode of the file it replaces: 0640 becomes 0600.
      AtomicFile owner_only(file, FileMode::kOwnerOnly);
      owner_only.Write("key");
      owner_only.Commit();
    }
    EXPECT_EQ(ModeOf(file), 0600u);
    ::umask(mask);

    ::chmod(file.c_str(), 0444);
    // Renaming over a file needs write permission on the folder, not on the file, and root passes
    // permission checks anyway. The refusal therefore has to come from a look at the file itself,
    // and it comes in the constructor, before anything is written.
    try {
      AtomicFile refused(file);
      FAIL() << "a read-only file was opened for replacing";
    } catch (const FileError& e) {
      EXPECT_STREQ(e.what(), "File is read-only");
    }
    EXPECT_EQ(ReadFile(file), "key");
    EXPECT_EQ(ModeOf(file), 0444u);
    EXPECT_FALSE(HasTempFiles(folder.path()));
  }
  // The loop ends with unnamed files switched off, and the switch outlasts it, so it is turned on
  // again for the tests that follow.
  AllowUnnamedTempFiles(true);
}

TEST(AtomicFileTest, AWriterKilledMidWriteLeavesNothingBehind) {
  TempFolder folder;
  // Probes for O_TMPFILE support. SIGKILL leaves a process no chance to delete a named temporary
  // file, whereas the kernel frees an unnamed one when its last descriptor closes.
  const int probe = ::open(folder.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0) GTEST_SKIP() << "no unnamed files on this file system";
  ::close(probe);
  WriteFile(folder.path() / "Data.gpx", "earlier");
  const pid_t child = ::fork();
  // The child must not return into the test runner, or the remaining tests would run twice. It
  // leaves by the signal or by _exit, which skips the exit handlers inherited from the parent.
  if (child == 0) {
    try {
      AtomicFile file(folder.path() / "Data.gpx");
      file.Write(std::string(1 << 20, 'x'));
      ::raise(SIGKILL);  // no handler runs: only the kernel cleans up
    } catch (...) {
    }
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Tells the intended kill from the _exit(1) that follows an exception; without it a child that
  // failed early would pass as well.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_FALSE(HasTempFiles(folder.path()));
  EXPECT_EQ(ReadFile(folder.path() / "Data.gpx"), "earlier");
}

TEST(AtomicFileTest, AWriteRemovesItsOwnTemporaryFilesOverAnHourOld) {
  TempFolder folder;
  const std::time_t now = std::time(nullptr);
  struct Entry {
    std::string name;
    std::time_t age;
    bool removed;
  };
  // The limit lies at 3600 seconds: 3700 is removed, 600 is not. The names removed have a leading
  // dot and twelve lower-case hexadecimal digits before ".tmp". The Google page's leftover goes
  // too, although only Data.gpx is written.
  const Entry entries[] = {
      {".Data.gpx.0123456789ab.tmp", 3 * 3600, true},
      {".GoogleSatelliteMap.htm.c0ffee000000.tmp", 3700, true},
      {".Data.gpx.0123456789ac.tmp", 600, false},       // may still be written
      {".Data.gpx.0123456789AB.tmp", 3 * 3600, false},  // not our form
      {".Data.gpx.12345.tmp", 3 * 3600, false},
      {"Data.gpx.0123456789ab.tmp", 3 * 3600, false},
      {".notes.tmp", 3 * 3600, false},
  };
  for (const Entry& e : entries) {
    const fs::path path = folder.path() / e.name;
    WriteFile(path, "left");
    // Access and modification time, in that order. They are set after the write, which would
    // otherwise make the file new again.
    const struct timespec times[2] = {{now - e.age, 0}, {now - e.age, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  // A link of our form is never followed nor removed.
  fs::create_symlink(folder.path() / ".notes.tmp",
                     folder.path() / ".kml.0123456789ab.tmp");
  // Two hours old, so age alone would not spare the link. AT_SYMLINK_NOFOLLOW dates the link
  // itself and leaves its target alone.
  const struct timespec old_link[2] = {{now - 7200, 0}, {now - 7200, 0}};
  ::utimensat(AT_FDCWD, (folder.path() / ".kml.0123456789ab.tmp").c_str(),
              old_link, AT_SYMLINK_NOFOLLOW);
  for (const bool unnamed : {true, false}) {
    AllowUnnamedTempFiles(unnamed);
    AtomicFile file(folder.path() / "Data.gpx");
    file.Write("new");
    file.Commit();
  }
  AllowUnnamedTempFiles(true);
  for (const Entry& e : entries) {
    EXPECT_EQ(fs::exists(folder.path() / e.name), !e.removed) << e.name;
  }
  // Asks about the link itself; fs::exists would follow it and answer for the target.
  EXPECT_TRUE(fs::is_symlink(folder.path() / ".kml.0123456789ab.tmp"));
  EXPECT_EQ(ReadFile(folder.path() / "Data.gpx"), "new");
}

TEST(KeyFileTest, AKeyIsOneLineOfPrintableAsciiWithoutBomOrWhiteSpace) {
  TempFolder folder;
  const fs::path file = folder.path() / "googleKey.txt";
  // White space is trimmed at the ends only, so "a b" keeps its inner space. A file with nothing
  // left after that gives no key, which is not an error.
  const std::pair<std::string, std::optional<std::string>> read_cases[] = {
      {"abc", "abc"},
      {" a b \r\n", "a b"},
      {"\xEF\xBB\xBF"
       "K-1\n",
       "K-1"},
      {"", std::nullopt},
      {"\n", std::nullopt},
      {"\xEF\xBB\xBF \t\r\n", std::nullopt},
  };
  for (const auto& [content, key] : read_cases) {
    WriteFile(file, content);
    EXPECT_EQ(ReadKey(file), key) << content;
  }
  // The explicit length 3 carries the zero byte into the string. "\x1B" and "b" are separate
  // literals because a hexadecimal escape would take the b as another digit. The last entry is one
  // byte over the limit.
  for (const std::string& bad : std::vector<std::string>{
           "first\nsecond", "k\xC3\xA9y", std::string("a\0b", 3),
           "a\x1B"
           "b",
           std::string(kMaxKeyBytes + 1, 'k')}) {
    WriteFile(file, bad);
    EXPECT_THROW(ReadKey(file), FileError) << bad.substr(0, 20);
  }

  const fs::path saved = folder.path() / "bingKey.txt";
  for (const std::string& bad :
       std::vector<std::string>{"A\nB", "A\r", "k\xC3\xA9y", "\x7F",
                                std::string(kMaxKeyBytes + 1, 'k')}) {
    try {
      SaveKey(saved, bad);
      ADD_FAILURE() << "saved " << bad.substr(0, 20);
    } catch (const KeyError& e) {
      // The message must not repeat the key, since error texts get shown.
      EXPECT_EQ(std::string(e.what()).find(bad), std::string::npos);
    }
  }
  // Blank input is no error but saves nothing. The missing file also shows that none of the
  // refused keys above was written.
  EXPECT_FALSE(SaveKey(saved, "   "));
  EXPECT_FALSE(fs::exists(saved));
}

TEST(KeyFileTest, AKeyFileThatIsNoRegularFileFailsAtOnce) {
  TempFolder folder;
  const fs::path fifo = folder.path() / "fifo.txt";
  // Opening a FIFO for reading normally blocks until a writer comes, and reading /dev/zero never
  // reaches an end, so both would hang a careless reader.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path zero = folder.path() / "zero.txt";
  fs::create_symlink("/dev/zero", zero);
  for (const fs::path& file : {fifo, zero}) {
    // Written on the other thread but read only after FinishesInTime has waited for it, so no lock
    // is needed.
    std::string error;
    EXPECT_TRUE(FinishesInTime(
        [&] {
          try {
            ReadKey(file);
          } catch (const FileError& e) {
            error = e.what();
          }
        },
        [&] { OpenFifoForWriting(fifo); }))
        << file;
    EXPECT_EQ(error, "Not a regular file") << file;
  }
}

TEST(SweepFailureTest, APhotoReplacedByAFifoIsSkippedAtOnce) {
  TempFolder folder;
  WriteFile(folder.path() / "a.jpg",
            testing::BuildJpeg(testing::GeotaggedPhoto(1, 2, {})));
  ASSERT_EQ(::mkfifo((folder.path() / "b.jpg").c_str(), 0600), 0);
  SweepResult result;
  EXPECT_TRUE(FinishesInTime(
      [&] {
        // The FIFO comes first in the list, so a blocked open there would also hold up a.jpg.
        result = SweepMarkers({folder.path(), {"b.jpg", "a.jpg"}},
                              [](const std::string&, const PhotoPosition&) {});
      },
      [&] { OpenFifoForWriting(folder.path() / "b.jpg"); }));
  EXPECT_EQ(result.marker_count, 1);
  ASSERT_EQ(result.skipped.size(), 1u);
  EXPECT_EQ(result.skipped[0].error, "Not a regular file");
}

}  // namespace
}  // namespace rideridu
