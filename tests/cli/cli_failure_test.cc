// What rideridu-cli does when things go wrong: unreadable photographs, no
// position, signals, FIFOs, bad key files, a full stdout, hostile texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "tests/cli/run_process.h"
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
using testing::RunProcess;
using testing::TempFolder;
using testing::WriteFile;

// LeakSanitizer cannot work under ptrace: a sanitized build of the program
// checks for leaks only when it is not traced by strace.
constexpr const char* kNoLeakCheckUnderTrace = "ASAN_OPTIONS=detect_leaks=0";

// Runs the built command under failures made on purpose and checks the exit code, the message and
// what is left on disk. Each test fills a temporary photo folder and program folder, brings about
// the fault with file modes, strace, a small tmpfs, special files or /dev/full, then runs the
// command with captured output. Earlier output must survive a failed run, and no temporary file
// may remain. Several tests need root, to change owners or mount, and strace.
std::string Photo(double latitude, std::string_view camera = "Cam") {
  return testing::BuildJpeg(testing::GeotaggedPhoto(latitude, 20, 5, camera));
}

// The only tag is the camera model, so the file reads well but has no position.
std::string NoGpsPhoto() {
  testing::Photo photo;
  photo.ifd0 = {testing::Ascii(0x0110, "No GPS Camera")};
  return testing::BuildJpeg(photo);
}

// Sees named temporary files only; one made with O_TMPFILE has no entry in the folder, which is
// why WritingInto also looks at descriptors.
std::vector<std::string> TempFiles(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".tmp")
      names.push_back(entry.path().filename());
  }
  return names;
}

// Whether process `pid` has its output file open in `folder`: a named
// temporary file there, or an unnamed one (O_TMPFILE) among its descriptors.
bool WritingInto(pid_t pid, const fs::path& folder) {
  if (!TempFiles(folder).empty()) return true;
  std::error_code ec;
  // Linux shows an unnamed file's descriptor as a link such as "/folder/#1234 (deleted)", so this
  // prefix and that ending together identify one.
  const std::string unnamed = folder.string() + "/#";
  for (const auto& entry :
       fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    // A descriptor can close between the listing and this read; the error code then makes the loop
    // pass over it instead of throwing.
    const std::string target = fs::read_symlink(entry.path(), ec).string();
    if (!ec && target.starts_with(unnamed) && target.ends_with(" (deleted)"))
      return true;
  }
  return false;
}

std::string Describe(const ProcessRun& run) {
  return "exit " + std::to_string(run.exit_code) + " signal " +
         std::to_string(run.signal) + (run.timed_out ? " TIMED OUT" : "") +
         "\nstdout: " + run.out + "\nstderr: " + run.err;
}

// Gives each test an empty photo folder and an empty program folder side by side, so keys come
// only from what the test writes.
class CliFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(photos());
    fs::create_directory(program());
  }
  fs::path photos() const { return folder_.path() / "photos"; }
  fs::path program() const { return folder_.path() / "program"; }
  std::string photo(const std::string& name) const {
    return (photos() / name).string();
  }
  // The command over the photo folder with the program folder.
  std::vector<std::string> Args(const std::string& command) const {
    return {command, photos().string(), "--program-folder", program().string()};
  }
  void WritePhotos(int count) const {
    for (int i = 0; i < count; ++i)
      WriteFile(photos() / ("p" + std::to_string(i) + ".jpg"), Photo(10 + i));
  }
  // Hands the whole test folder to the user nobody.
  void GiveToNobody() const {
    ::chmod(folder_.path().c_str(), 0755);
    // lchown changes a link itself and not its target, so nothing outside the test folder changes
    // hands.
    for (const auto& entry : fs::recursive_directory_iterator(folder_.path()))
      ::lchown(entry.path().c_str(), 65534, 65534);
    ::chown(folder_.path().c_str(), 65534, 65534);
  }

  TempFolder folder_;
};

// A run in which no photograph can be read must not replace good output.
TEST_F(CliFailureTest, UnreadablePhotosNeverReplaceEarlierOutput) {
  struct Case {
    const char* how;
    const char* error;
  };
  // The two faults differ in place: with permissions the open is refused, with EIO the file opens
  // and its reads fail.
  for (const Case& c : {Case{"permissions", "File access denied"},
                        Case{"EIO", "Input/output error"}}) {
    SCOPED_TRACE(c.how);
    TempFolder folder;
    const fs::path dir = folder.path() / "photos";
    fs::create_directory(dir);
    for (int i = 0; i < 3; ++i)
      WriteFile(dir / ("p" + std::to_string(i) + ".jpg"), Photo(10 + i));
    WriteFile(folder.path() / "googleKey.txt", "K");
    // Root reads files whatever their mode, so this case must run as another user to be refused at
    // all.
    const bool as_nobody = std::string(c.how) == "permissions";
    if (as_nobody) {
      ::chmod(folder.path().c_str(), 0755);
      // The photo folder is among the entries, so nobody owns it and can create the output there
      // in the first, good run.
      for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
        ::chown(entry.path().c_str(), 65534, 65534);
    }
    auto command = [&](const std::string& name) {
      std::vector<std::string> args = {name, dir.string(), "--program-folder",
                                       folder.path().string()};
      return as_nobody ? CliAsNobody(args) : Cli(args);
    };
    // Good runs come first, to leave the real output that the failing runs below must not touch.
    for (const char* name : {"gpx", "google"})
      ASSERT_EQ(RunProcess(command(name)).exit_code, 0) << name;
    const std::string gpx = ReadFile(dir / "Data.gpx");
    const std::string page = ReadFile(dir / "GoogleSatelliteMap.htm");
    ASSERT_THAT(gpx, HasSubstr("<wpt"));

    for (const char* name : {"gpx", "google"}) {
      std::vector<std::string> args = command(name);
      // Mode 0 shuts out even the owner, which nobody now is.
      if (as_nobody) {
        for (int i = 0; i < 3; ++i)
          ::chmod((dir / ("p" + std::to_string(i) + ".jpg")).c_str(), 0);
      } else {
        // Only the photographs' reads fail (-P), not the loader's.
        std::vector<std::string> strace = {
            "strace", "-f",        "-E", kNoLeakCheckUnderTrace,    "-qq",
            "-o",     "/dev/null", "-e", "inject=pread64:error=EIO"};
        for (int i = 0; i < 3; ++i) {
          strace.push_back("-P");
          strace.push_back((dir / ("p" + std::to_string(i) + ".jpg")).string());
        }
        // strace and its options go in front, so the command becomes the program it traces.
        args.insert(args.begin(), strace.begin(), strace.end());
      }
      const ProcessRun run = RunProcess(args);
      // With no photograph read at all the code is 1; it is 3 when only some were left out.
      EXPECT_EQ(run.exit_code, 1) << name << Describe(run);
      EXPECT_THAT(run.err, HasSubstr(std::string(c.error) + ": p0.jpg\n"));
      EXPECT_THAT(run.err, HasSubstr("No photograph could be read"));
      EXPECT_THAT(run.err, HasSubstr("was kept"));
      EXPECT_EQ(run.out, "");
    }
    // Compared whole, so a rewrite with fewer or no markers would show as well as a removal.
    EXPECT_EQ(ReadFile(dir / "Data.gpx"), gpx);
    EXPECT_EQ(ReadFile(dir / "GoogleSatelliteMap.htm"), page);
    EXPECT_THAT(TempFiles(dir), ::testing::IsEmpty());
  }
}

TEST_F(CliFailureTest, APhotographLeftOutIsNamedAndExitsThree) {
  WritePhotos(2);
  // Sixty bytes cut the JPEG off early, while the name still makes it count as a photograph.
  WriteFile(photos() / "broken.jpg", Photo(1).substr(0, 60));
  const ProcessRun run = RunProcess(Cli(Args("gpx")));
  EXPECT_EQ(run.exit_code, 3) << Describe(run);
  EXPECT_THAT(run.out, HasSubstr("with 2 waypoints"));
  // Only the end of the line is matched, as the reason before the name is not what this test is
  // about.
  EXPECT_THAT(run.err, HasSubstr(": broken.jpg\n"));
  EXPECT_THAT(run.err,
              HasSubstr("1 photograph could not be read and was left out"));
  EXPECT_EQ(ReadFile(photos() / "Data.gpx").find("<name>broken"),
            std::string::npos);
}

// Without a position nothing is written, and nothing that stood there goes.
TEST_F(CliFailureTest, NoMarkerWritesNothingAndRemovesNothing) {
  // With both keys stored, the page commands fail for want of a position and not for want of a
  // key.
  WriteFile(program() / "googleKey.txt", "K");
  WriteFile(program() / "bingKey.txt", "K");
  // First an empty folder, where no output may appear; after that a photograph without GPS beside
  // output that already stands.
  const ProcessRun empty = RunProcess(Cli(Args("gpx")));
  EXPECT_EQ(empty.exit_code, 1) << Describe(empty);
  EXPECT_THAT(empty.err, HasSubstr("No GPS data present"));
  EXPECT_FALSE(fs::exists(photos() / "Data.gpx"));

  WriteFile(photos() / "a.jpg", NoGpsPhoto());
  WriteFile(photos() / "Data.gpx", "earlier gpx");
  WriteFile(photos() / "BingSatelliteMap.htm", "earlier page");
  // A folder stands where the page would go, so a command that cleared its target beforehand would
  // be caught too.
  fs::create_directory(photos() / "GoogleSatelliteMap.htm");
  for (const char* command : {"gpx", "google", "bing"}) {
    const ProcessRun run = RunProcess(Cli(Args(command)));
    EXPECT_EQ(run.exit_code, 1) << command << Describe(run);
    EXPECT_THAT(run.err, HasSubstr("No GPS data present")) << command;
  }
  EXPECT_EQ(ReadFile(photos() / "Data.gpx"), "earlier gpx");
  EXPECT_EQ(ReadFile(photos() / "BingSatelliteMap.htm"), "earlier page");
  EXPECT_TRUE(fs::is_directory(photos() / "GoogleSatelliteMap.htm"));
  EXPECT_THAT(TempFiles(photos()), ::testing::IsEmpty());
}

// The sweep is slowed down (every open waits 20 ms) so that the signal lands
// while the temporary file is open.
TEST_F(CliFailureTest, AnInterruptedRunLeavesNoTemporaryFile) {
  // Many photographs make many delayed opens: 300 of 20 ms add up to 6 seconds, shared among the
  // threads, which leaves time to find the open output file.
  WritePhotos(300);
  WriteFile(photos() / "Data.gpx", "earlier gpx");
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    std::vector<std::string> args = Cli(Args("gpx"));
    // Every thread's opens are slowed (-f), so that the run is still
    // writing when the signal comes.
    args.insert(args.begin(),
                {"strace", "-f", "-E", kNoLeakCheckUnderTrace, "-qq", "-o",
                 "/dev/null", "-e", "inject=openat:delay_enter=20000"});
    bool sent = false;
    ProcessOptions options;
    options.while_running = [&](pid_t strace_pid) {
      // At most 1000 tries with 10 ms between them, so about 10 seconds, before the run is left to
      // finish unsignalled.
      for (int i = 0; i < 1000 && !sent; ++i) {
        // The traced program is strace's only child once it runs.
        std::ifstream children("/proc/" + std::to_string(strace_pid) +
                               "/task/" + std::to_string(strace_pid) +
                               "/children");
        pid_t cli = 0;
        // Before strace has started its child the file is empty, the extraction fails and the loop
        // waits. The signal goes to the command itself, not to strace.
        if (children >> cli && WritingInto(cli, photos())) {
          sent = ::kill(cli, signal_number) == 0;
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      }
    };
    const ProcessRun run = RunProcess(args, options);
    // If the run ended before the signal was sent, the checks below would prove nothing, so the
    // test stops here.
    ASSERT_TRUE(sent) << Describe(run);
    // strace ends itself with the signal that ended the program.
    EXPECT_EQ(run.signal, signal_number) << Describe(run);
    EXPECT_THAT(TempFiles(photos()), ::testing::IsEmpty());
    EXPECT_EQ(ReadFile(photos() / "Data.gpx"), "earlier gpx");
  }
}

// A disk that fills up while the file is written: the earlier file stays, the
// error names the file, and no temporary file remains.
TEST_F(CliFailureTest, AFullDiskKeepsTheEarlierFile) {
  const fs::path disk = folder_.path() / "disk";
  fs::create_directory(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here: " << strerror(errno);
  // Unmounts on every way out of the test, and before the fixture's member removes the folder.
  // MNT_DETACH lets go of the mount even if something still uses it.
  struct Unmount {
    fs::path path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{disk};
  // Photographs and the earlier file are written while there is room; afterwards the filler takes
  // what remains.
  for (int i = 0; i < 5; ++i)
    WriteFile(disk / ("p" + std::to_string(i) + ".jpg"), Photo(i));
  WriteFile(disk / "Data.gpx", "earlier gpx");
  // The rest of the disk is taken.
  {
    std::ofstream filler(disk / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    // Flushing each 4 KB block makes the full disk show at that block, and the loop ends at the
    // first failure. The 256 KB disk holds at most 64 such blocks.
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  const ProcessRun run = RunProcess(Cli({"gpx", disk.string()}));
  EXPECT_EQ(run.exit_code, 1) << Describe(run);
  EXPECT_THAT(run.err,
              HasSubstr("Disk write error: " + (disk / "Data.gpx").string()));
  EXPECT_EQ(ReadFile(disk / "Data.gpx"), "earlier gpx");
  EXPECT_THAT(TempFiles(disk), ::testing::IsEmpty());
}

TEST_F(CliFailureTest, AFifoOrSocketNamedLikeAPhotoFailsAtOnce) {
  ASSERT_EQ(::mkfifo(photo("fifo.jpg").c_str(), 0644), 0);
  const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = photo("socket.jpg");
  // Strictly smaller, because copy adds no terminator: the zeroed address must keep at least one
  // zero byte after the path.
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  // Binding is what creates the socket's entry in the folder; no one needs to listen.
  ASSERT_EQ(
      ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  for (const char* name : {"fifo.jpg", "socket.jpg"}) {
    ProcessOptions options;
    // Opening a FIFO with no writer can block for good, so a hang is turned into timed_out here.
    options.deadline = std::chrono::seconds(10);
    const ProcessRun run = RunProcess(Cli({"list", photo(name)}), options);
    EXPECT_FALSE(run.timed_out) << name;
    EXPECT_EQ(run.exit_code, 1) << name << Describe(run);
    EXPECT_THAT(run.err, HasSubstr("Not a regular file: " + photo(name)));
  }
  ::close(server);
}

TEST_F(CliFailureTest, KeyFilesAreReadBoundedAndOnlyFromRegularFiles) {
  WritePhotos(1);
  const fs::path key_file = program() / "googleKey.txt";
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* error;
  };
  // Each would hurt a plain read differently: /dev/zero never ends, a FIFO waits for a writer, and
  // the large file fills memory.
  const Case cases[] = {
      {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", key_file); },
       "Not a regular file"},
      {"FIFO", [&] { ::mkfifo(key_file.c_str(), 0600); }, "Not a regular file"},
      {"10 MB", [&] { WriteFile(key_file, std::string(10 << 20, 'k')); },
       "Key file is too large"},
  };
  // The program's own footprint, which a sanitizer build makes large: a key
  // file read whole would add its 10 MB to it.
  const long baseline_kb = RunProcess(Cli({"--help"})).max_rss_kb;
  for (const Case& c : cases) {
    // Removes the link and not /dev/zero behind it; in the first round there is nothing to remove,
    // which is no error.
    fs::remove(key_file);
    c.make();
    ProcessOptions options;
    options.deadline = std::chrono::seconds(10);
    const ProcessRun run = RunProcess(Cli(Args("google")), options);
    EXPECT_FALSE(run.timed_out) << c.what;
    EXPECT_EQ(run.exit_code, 1) << c.what << Describe(run);
    EXPECT_THAT(run.err,
                HasSubstr(std::string(c.error) + ": " + key_file.string()))
        << c.what;
    // The allowance of 8 MB is less than the 10 MB file, so reading it whole would go over.
    EXPECT_LT(run.max_rss_kb, baseline_kb + 8 * 1024) << c.what;
  }
  EXPECT_FALSE(fs::exists(photos() / "GoogleSatelliteMap.htm"));
}

TEST_F(CliFailureTest, ErrorsNameTheFileOrFolder) {
  WritePhotos(1);
  WriteFile(photos() / "locked.jpg", Photo(1));
  ::chmod(photo("locked.jpg").c_str(), 0);
  // The locked photograph must belong to nobody with mode 0. The file of notes is written
  // afterwards and stays with the user running the test.
  GiveToNobody();
  const std::string file = photo("notes.txt");
  WriteFile(file, "notes");
  const std::string gone = (folder_.path() / "gone").string();
  struct Case {
    std::vector<std::string> command;
    std::string message;
  };
  // Only the locked photograph needs the run as nobody, since root would be let in; the other two
  // fail whoever runs them.
  const Case cases[] = {
      {Cli({"gpx", file}), "Not a folder, nor named like a photo: " + file},
      {Cli({"gpx", gone}), "Folder not found: " + gone},
      {CliAsNobody({"list", photo("locked.jpg")}),
       "File access denied: " + photo("locked.jpg")},
  };
  for (const Case& c : cases) {
    const ProcessRun run = RunProcess(c.command);
    EXPECT_EQ(run.exit_code, 1) << Describe(run);
    EXPECT_THAT(run.err, HasSubstr("rideridu-cli: " + c.message));
  }
}

TEST_F(CliFailureTest, AFailedWriteToStandardOutputExitsOne) {
  WritePhotos(1);
  // Covers plain and JSON listings, the help text, and the summary that gpx prints after writing
  // its file elsewhere.
  const std::vector<std::string> commands[] = {
      {"list", photo("p0.jpg")},
      {"list", "--json", photo("p0.jpg")},
      {"--help"},
      {"gpx", photos().string()},
  };
  for (const auto& command : commands) {
    ProcessOptions options;
    // Every write to /dev/full fails with ENOSPC. Buffered output may meet that error only when
    // flushed, so the exit code must take the last flush into account.
    options.stdout_file = "/dev/full";
    const ProcessRun run = RunProcess(Cli(command), options);
    EXPECT_EQ(run.exit_code, 1) << command[0] << Describe(run);
    EXPECT_THAT(run.err, HasSubstr("Cannot write to standard output: No "
                                   "space left on device"));
  }
}

TEST_F(CliFailureTest, TextsFromPhotosCannotDriveTheTerminal) {
  // ESC ] 0 ; up to BEL is the sequence by which a terminal's window title is set.
  const std::string name = "title\x1B]0;owned\x07.jpg";
  // The camera name holds a clear-screen sequence, the one-character form of ESC [ as UTF-8, and
  // DEL. The literal is split because "31" would otherwise be read as more hex digits of \x9B.
  WriteFile(photos() / name, Photo(1,
                                   "\x1B[2J\xC2\x9B"
                                   "31mCam\x7F"));
  const ProcessRun text = RunProcess(Cli({"list", photo(name)}));
  EXPECT_EQ(text.exit_code, 0) << Describe(text);
  for (const char* raw : {"\x1B", "\x07", "\xC2\x9B", "\x7F"})
    EXPECT_EQ(text.out.find(raw), std::string::npos);
  EXPECT_THAT(text.out, HasSubstr("title\\x1B]0;owned\\x07.jpg"));
  // The two bytes C2 9B are one character, U+009B, and appear as the single escape \x9B.
  EXPECT_THAT(text.out, HasSubstr("\\x1B[2J\\x9B31mCam\\x7F"));
  // JSON keeps the texts as they are; its own escaping makes them harmless.
  const ProcessRun json = RunProcess(Cli({"list", "--json", photo(name)}));
  EXPECT_EQ(json.out.find('\x1B'), std::string::npos);
  // The name is shown as it is, as on the terminal.
  EXPECT_EQ(nlohmann::json::parse(json.out)[0]["file"],
            photo("title\\x1B]0;owned\\x07.jpg"));
}

// Each photo's object is written as it is read: the peak memory of a listing of
// 12,000 photographs is that of 1,000.
TEST_F(CliFailureTest, ListJsonMemoryStaysFlat) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer holds freed memory in its quarantine";
#endif
  testing::Photo big = testing::GeotaggedPhoto(1, 2, 3);
  // Sixty texts of 60 characters add 3,600 bytes to the photograph, so memory kept for each one
  // would soon be seen.
  for (int i = 0; i < 60; ++i) {
    big.ifd0.push_back(testing::Ascii(0x010E, std::string(60, 'a' + i % 26)));
  }
  WriteFile(photos() / "a.jpg", testing::BuildJpeg(big));
  auto peak_kb = [&](int count) {
    std::vector<std::string> args = {"list", "--json"};
    // One file named count times stands for that many photographs, without writing thousands to
    // disk.
    args.insert(args.end(), count, photo("a.jpg"));
    ProcessOptions options;
    options.stdout_file = "/dev/null";
    options.deadline = std::chrono::seconds(120);
    const ProcessRun run = RunProcess(Cli(args), options);
    EXPECT_EQ(run.exit_code, 0) << Describe(run);
    return run.max_rss_kb;
  };
  const long small = peak_kb(1000);
  // The limit is 24 MB for 11,000 more photographs. About 11 MB of it goes to the arguments, while
  // keeping 3,600 bytes for each would add some 38 MB and fail.
  const long large = peak_kb(12000);
  // The arguments themselves take about 1 KB a photo here.
  EXPECT_LT(large - small, 24 * 1024) << small << " KB, then " << large;
  // The same path given twice is listed twice, which the count of repeated arguments above relies
  // on.
  const ProcessRun two =
      RunProcess(Cli({"list", "--json", photo("a.jpg"), photo("a.jpg")}));
  EXPECT_EQ(nlohmann::json::parse(two.out).size(), 2u);
}

TEST_F(CliFailureTest, AKeyIsOneLineOfPrintableAscii) {
  WritePhotos(1);
  // The line break is inside the key, so it cannot be trimmed away; the key is refused and no file
  // is made.
  const ProcessRun two_lines = RunProcess(
      Cli({"key", "bing", "A\nB", "--program-folder", program().string()}));
  EXPECT_EQ(two_lines.exit_code, 1) << Describe(two_lines);
  EXPECT_THAT(two_lines.err, HasSubstr("one line of printable ASCII"));
  EXPECT_FALSE(fs::exists(program() / "bingKey.txt"));

  // A file with only a line break counts as no key stored, which has its own exit code, 2.
  WriteFile(program() / "googleKey.txt", "\n");
  const ProcessRun empty = RunProcess(Cli(Args("google")));
  EXPECT_EQ(empty.exit_code, 2) << Describe(empty);
  EXPECT_THAT(empty.err, HasSubstr("No Google Maps key is stored"));

  // A byte order mark, the blanks around the key and a CRLF are all dropped, leaving K-1 in the
  // page's address.
  WriteFile(program() / "googleKey.txt", "\xEF\xBB\xBF  K-1 \r\n");
  EXPECT_EQ(RunProcess(Cli(Args("google"))).exit_code, 0);
  EXPECT_THAT(ReadFile(photos() / "GoogleSatelliteMap.htm"),
              HasSubstr("?key=K-1&"));
}

TEST_F(CliFailureTest, AKeyCanBeGivenOnStandardInputAndIsNeverEchoed) {
  ProcessOptions options;
  // Only the first line is taken, without its blanks, and the file then holds exactly the key with
  // no line break.
  options.input = "  S3CRET-KEY \nnext line\n";
  const ProcessRun piped = RunProcess(
      Cli({"key", "google", "--program-folder", program().string()}), options);
  EXPECT_EQ(piped.exit_code, 0) << Describe(piped);
  EXPECT_EQ(ReadFile(program() / "googleKey.txt"), "S3CRET-KEY");
  EXPECT_THAT(piped.out + piped.err, Not(HasSubstr("S3CRET")));

  EXPECT_THAT(RunProcess(Cli({"key", "--help"})).out,
              HasSubstr("standard input"));

  // The key stands in a different wrong place in these command lines: before a surplus argument,
  // as the service's name, before an option lacking its value, and as an option. No usage error
  // may repeat it.
  const std::vector<std::string> wrong[] = {
      {"key", "google", "S3CRET-KEY", "extra"},
      {"key", "S3CRET-KEY"},
      {"key", "google", "S3CRET-KEY", "--program-folder"},
      {"key", "--S3CRET-KEY"},
  };
  for (const auto& args : wrong) {
    const ProcessRun run = RunProcess(Cli(args));
    EXPECT_EQ(run.exit_code, 64) << args[1] << Describe(run);
    EXPECT_THAT(run.err, HasSubstr("rideridu-cli key: "));
    EXPECT_THAT(run.out + run.err, Not(HasSubstr("S3CRET")));
  }
}

}  // namespace
}  // namespace rideridu
