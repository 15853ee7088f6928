// Finding the program's folder and preparing the user's folder at start-up.
#include "app/app_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "base/file_error.h"
#include "exif/text_encoding.h"
#include "output/config_folder.h"

namespace rideridu {

AppFolders DesktopFolders(QString* error) {
  AppFolders folders;
  folders.start = QDir::currentPath();
#ifdef _WIN32
  folders.program = folders.start;
  folders.user = folders.start;
#else
  folders.program = QCoreApplication::applicationDirPath();
  const std::filesystem::path program(
      QFile::encodeName(folders.program).toStdString());
  try {
    std::vector<std::string> notes;
    folders.user = QFile::decodeName(QByteArray::fromStdString(
        PrepareUserConfigFolder(program, &notes).string()));
    // Files of an earlier install that were skipped are shown once.
    for (const std::string& note : notes) {
      if (error == nullptr) break;
      if (!error->isEmpty()) *error += "\n";
      *error += QString::fromStdString(ToUtf8(note));
    }
  } catch (const FileError& failure) {
    // A folder that is not the user's own (or none at all) holds nothing of
    // this run: what others may write must not become the settings or keys.
    if (error != nullptr) {
      *error = QString::fromStdString(ToUtf8(failure.what()));
    }
    folders.user.clear();
  }
#endif
  return folders;
}

}  // namespace rideridu
