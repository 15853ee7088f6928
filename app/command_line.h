// What `rideridu` accepts on its command line: a folder or a photograph to
// open, --help and --version.
#pragma once

#include <QString>
#include <QStringList>

namespace rideridu {

struct CommandLine {
  bool help = false;
  bool version = false;
  QString path;   // the folder or photograph to open; empty: none
  QString error;  // an unknown option or a second path
};

// `arguments` without the program name, after Qt has taken its own options.
CommandLine ParseCommandLine(const QStringList& arguments);

// "Rideridu 2.06"
QString VersionText();
// The --help text.
QString HelpText();

}  // namespace rideridu
