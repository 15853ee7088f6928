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

}  // namespace

int main(int argc, char** argv) {
  // A library's reads keep many files open at once.
  rideridu::RaiseOpenFileLimit();
  CLI::App app{
      "Rideridu reads the GPS positions stored in JPEG photographs and writes "
      "map pages and GPX files.",
      "rideridu-cli"};
  app.footer(
      "Exit status: 0 done, 1 an error or a photograph that could not be "
      "read, 2 no map key stored, 64 wrong usage.");
  app.set_version_flag("--version",
                       std::string("rideridu-cli ") + rideridu::kVersion,
                       "Print the program's name and version and exit");
  app.require_subcommand(1);
  rideridu::cli::AddListCommand(app);
  rideridu::cli::AddOutputCommands(app);
  rideridu::cli::AddKeyCommand(app);
  rideridu::cli::AddGeotagCommand(app);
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
      app.exit(e);
      status = rideridu::cli::kExitUsage;
    }
  }
  return rideridu::cli::FinishStandardOutput(status);
}
