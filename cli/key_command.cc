// Stores a map key. Read from standard input, the key stands neither in the
// shell history nor in the process list, and a terminal does not echo it.
#include "cli/key_command.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "base/file_error.h"
#include "cli/program_folder.h"
#include "cli/report.h"
#include "cli/terminal_text.h"
#include "exif/text_encoding.h"
#include "output/map_keys.h"

namespace rideridu::cli {
namespace {

namespace fs = std::filesystem;

struct KeyOptions {
  std::string provider;
  std::string key;
  bool key_given = false;  // false: read it from standard input
  std::string program_folder;
};

// The terminal's settings while echo is off, for the signal handler that puts
// them back when the user interrupts the typing.
struct termios g_saved_terminal;

void RestoreTerminalAndRaise(int signal_number) {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_terminal);
  ::raise(signal_number);  // SA_RESETHAND: the default action ends the process
}

// Turns the terminal's echo off for its lifetime.
class EchoOff {
 public:
  EchoOff() {
    if (::tcgetattr(STDIN_FILENO, &g_saved_terminal) != 0) return;
    struct sigaction action = {};
    action.sa_handler = RestoreTerminalAndRaise;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (size_t i = 0; i < std::size(kSignals); ++i)
      ::sigaction(kSignals[i], &action, &old_actions_[i]);
    struct termios quiet = g_saved_terminal;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~EchoOff() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_terminal);
    for (size_t i = 0; i < std::size(kSignals); ++i)
      ::sigaction(kSignals[i], &old_actions_[i], nullptr);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
  struct sigaction old_actions_[std::size(kSignals)] = {};
  bool active_ = false;
};

// One line of standard input without its line end, at most kMaxKeyBytes + 1
// bytes (more is refused by SaveKey). Read byte by byte so that nothing after
// the line is consumed.
std::string ReadKeyLine(bool google) {
  const bool terminal = ::isatty(STDIN_FILENO) == 1;
  std::optional<EchoOff> echo_off;
  if (terminal) {
    // Echo goes off before the prompt shows, so nothing typed after it is
    // echoed or flushed away.
    echo_off.emplace();
    std::cerr << (google ? "Google" : "Bing")
              << " Maps key (not shown as you type): " << std::flush;
  }
  std::string line;
  char c;
  while (line.size() <= kMaxKeyBytes) {
    const ssize_t got = ::read(STDIN_FILENO, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw KeyError("Cannot read the key from standard input");
    if (got == 0 || c == '\n') break;
    line += c;
  }
  // A line typed or pasted with white space around the key.
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

int RunKey(const KeyOptions& options) {
  const bool google = options.provider == "google";
  const std::optional<fs::path> key_folder = KeyFolder(options.program_folder);
  if (!key_folder) return kExitFailed;
  const fs::path key_file =
      google ? GoogleKeyFile(*key_folder) : BingKeyFile(*key_folder);
  try {
    const std::string key =
        options.key_given ? options.key : ReadKeyLine(google);
    if (!SaveKey(key_file, key)) {
      std::cerr << "rideridu-cli: the key is empty; nothing was saved\n";
      return kExitFailed;
    }
  } catch (const KeyError& e) {
    std::cerr << "rideridu-cli: " << e.what() << "\n";
    return kExitFailed;
  } catch (const FileError& e) {
    return ReportError(e, key_file);  // names the file, never the key
  }
  std::cout << (google ? "Google" : "Bing") << " Maps key saved in "
            << TerminalText(ToUtf8(key_file.string())) << "\n";
  return kExitDone;
}

}  // namespace

void AddKeyCommand(CLI::App& app) {
  auto options = std::make_shared<KeyOptions>();
  CLI::App* key = app.add_subcommand(
      "key",
      "Store the Google or Bing Maps key in ~/.config/rideridu "
      "($XDG_CONFIG_HOME/rideridu)");
  key->add_option("PROVIDER", options->provider, "google or bing")
      ->required()
      ->check(CLI::IsMember({"google", "bing"}));
  CLI::Option* key_option = key->add_option(
      "KEY", options->key,
      "The key: one line of printable ASCII. Without it the key "
      "is read from standard input (one line, not echoed on a "
      "terminal), so that it stands neither in the shell history "
      "nor in the process list.");
  key->add_option("--program-folder", options->program_folder,
                  "Folder holding the key files; default: ~/.config/rideridu "
                  "($XDG_CONFIG_HOME/rideridu)");
  key->footer(
      "The key file is readable and writable by its owner only. Exit "
      "status: 0 saved, 1 not saved, 64 wrong usage.");
  key->callback([options, key_option] {
    options->key_given = key_option->count() > 0;
    throw CLI::RuntimeError(RunKey(*options));
  });
}

}  // namespace rideridu::cli
