// rideridu-cli: the command-line front end over the photo reader and writers.
#include <CLI/CLI.hpp>

#include "cli/list_command.h"
#include "cli/open_map_commands.h"
#include "cli/output_commands.h"

int main(int argc, char** argv) {
  CLI::App app{
      "Rideridu reads the GPS positions stored in JPEG photographs and writes "
      "map "
      "pages and GPX files.",
      "rideridu-cli"};
  app.require_subcommand(1);
  rideridu::cli::AddListCommand(app);
  rideridu::cli::AddOutputCommands(app);
  rideridu::cli::AddOpenMapCommands(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Error& e) {
    return app.exit(e);
  }
  return 0;
}
