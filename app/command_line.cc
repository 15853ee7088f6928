// The window's command line.
#include "app/command_line.h"

namespace rideridu {

// Sorts the arguments in one pass into help, version, path and error, and runs on to the end even
// after a mistake. After "--" a leading dash no longer marks an option, so `-- -trip` yields the
// path "-trip". Help, version and an error can all be set together, so the order in which they
// count is left to the caller.
CommandLine ParseCommandLine(const QStringList& arguments) {
  CommandLine line;
  bool options_done = false;
  for (const QString& argument : arguments) {
    if (!options_done && argument == "--") {
      options_done = true;
    } else if (!options_done && (argument == "--help" || argument == "-h")) {
      line.help = true;
    } else if (!options_done && argument == "--version") {
      line.version = true;
    } else if (!options_done && argument.startsWith('-') &&
               argument.size() > 1) {
      // The first mistake is the one kept: `-x -y` reports "-x".
      if (line.error.isEmpty()) line.error = "Unknown option: " + argument;
    } else if (line.path.isEmpty()) {
      // A lone "-" is one character long, so it passes the option test and counts as a path.
      line.path = argument;
    } else if (line.error.isEmpty()) {
      line.error = "Only one folder or photograph can be opened: " + argument;
    }
  }
  return line;
}

// The two literals are joined at compile time, so RIDERIDU_VERSION has to be a string literal.
QString VersionText() { return QStringLiteral("Rideridu " RIDERIDU_VERSION); }

QString HelpText() {
  return QStringLiteral(
      "Usage: rideridu [FOLDER | PHOTO]\n"
      "\n"
      "Rideridu makes map pages (Google, Bing and the keyless Open map), GPX,\n"
      "KML and GeoJSON files from the GPS positions stored in photographs.\n"
      "\n"
      "  FOLDER     open this folder of photographs\n"
      "  PHOTO      open the photograph's folder and show its metadata\n"
      "  -h, --help show this help and exit\n"
      "  --version  show the program's name and version and exit\n"
      "\n"
      "Qt's own options (for example -platform, -style, -reverse) are\n"
      "accepted as well. Only one copy runs at a time: a second start brings\n"
      "the first window to the front.\n"
      "\n"
      "Settings and map keys live in $XDG_CONFIG_HOME/rideridu (by default\n"
      "~/.config/rideridu): zoravi.ini, window.ini, googleKey.txt and\n"
      "bingKey.txt. The manual is help/index.html in the program's folder\n"
      "(press F1 in the window).\n");
}

}  // namespace rideridu
