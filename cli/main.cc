// rideridu-cli: the command-line front end over the photo reader and writers.
#include <CLI/CLI.hpp>
#include <cstring>
#include <iostream>
#include <string>

#include "base/open_file_limit.h"
#include "cli/geotag_command.h"
#include "cli/key_command.h"
#include "cli/list_command.h"
#include "cli/output_commands.h"
#include "cli/report.h"
#include "cli/terminal_text.h"
#include "exif/text_encoding.h"
#include "rideridu_version.h"

namespace {

// Whether the command line runs `key`, whose arguments may hold a key.
bool RunsKeyCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') return std::strcmp(argv[i], "key") == 0;
  }
  return false;
}

// What is wrong with a `key` command line, without repeating any of it: the
// parser's own messages quote the arguments, and one of them may be the key.
int ReportKeyUsageError(const CLI::Error& e) {
  const char* reason = "its arguments could not be read";
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
    reason = "it takes PROVIDER and at most one KEY";
  } else if (dynamic_cast<const CLI::ValidationError*>(&e) != nullptr) {
    reason = "PROVIDER must be google or bing";
  } else if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr) {
    reason = "PROVIDER (google or bing) is missing";
  } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
    reason = "an option lacks its value";
  }
  std::cerr << "rideridu-cli key: " << reason
            << ".\nRun with --help for more information.\n";
  return rideridu::cli::kExitUsage;
}

// The command named on the command line when no command has that name.
const char* UnknownCommand(const CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    try {
      app.get_subcommand(argv[i]);
      return nullptr;
    } catch (const CLI::OptionNotFound&) {
      return argv[i];
    }
  }
  return nullptr;
}

// The parser's message in the program's words: an option it does not know is
// named as such.
std::string UsageText(const CLI::Error& e) {
  std::string text = e.what();
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
    const size_t colon = text.find(": ");
    if (colon != std::string::npos && text.compare(colon + 2, 1, "-") == 0) {
      text = "Unknown option: " + text.substr(colon + 2);
    }
  }
  return text;
}

int ReportUsage(const std::string& text) {
  std::cerr << "rideridu-cli: "
            << rideridu::cli::TerminalText(rideridu::ToUtf8(text))
            << "\nRun with --help for more information.\n";
  return rideridu::cli::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  // A library's reads keep many files open at once.
  rideridu::RaiseOpenFileLimit();
  CLI::App app{
      "Rideridu reads the GPS positions stored in photographs and videos "
      "(JPEG, HEIF/HEIC/AVIF, TIFF and raw, WebP, PNG, JPEG XL, MOV/MP4, XMP "
      "sidecars) and writes map pages, GPX, KML and GeoJSON files.",
      "rideridu-cli"};
  app.footer(rideridu::cli::ExitStatusHelp());
  app.set_version_flag("--version",
                       std::string("rideridu-cli ") + rideridu::kVersion,
                       "Print the program's name and version and exit");
  app.require_subcommand(1);
  rideridu::cli::AddListCommand(app);
  rideridu::cli::AddOutputCommands(app);
  rideridu::cli::AddKeyCommand(app);
  rideridu::cli::AddGeotagCommand(app);
  if (const char* command = UnknownCommand(app, argc, argv)) {
    return ReportUsage(std::string("Unknown command: ") + command);
  }
  int status = rideridu::cli::kExitDone;
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {  // --help or --version
    status = app.exit(e);
  } catch (const CLI::RuntimeError& e) {
    status = e.get_exit_code();  // a command's own status
  } catch (const CLI::Error& e) {
    if (RunsKeyCommand(argc, argv)) {
      status = ReportKeyUsageError(e);
    } else {
      status = ReportUsage(UsageText(e));
    }
  }
  return rideridu::cli::FinishStandardOutput(status);
}
