// The three folders the window works with: where the program's own files lie,
// where the user's settings and keys are kept, and where it was started.
#pragma once

#include <QString>

namespace rideridu {

struct AppFolders {
  // Beside the program: pins/, icon.ico and the help.
  QString program;
  // The user's own: zoravi.ini, window.ini, googleKey.txt and bingKey.txt.
  // Empty when there is no such folder of the user's own: settings are then
  // neither read nor kept, and keys cannot be stored.
  QString user;
  // Shown by the folder browser when no settings file names a folder.
  QString start;
};

// The folders of this run. On Linux the program folder is the executable's
// and the user's folder is the configuration folder, made 0700 with the
// program folder's settings and keys copied in once; on Windows both are the
// current directory at start-up. `error` receives a text naming the folder or
// file when the user's folder cannot be prepared or is not the user's own;
// the window still opens, without a user folder.
AppFolders DesktopFolders(QString* error);

}  // namespace rideridu
