// The second settings file, through QSettings.
#include "app/window_state.h"

#include <QDir>
#include <QSettings>

namespace rideridu {

namespace {

QString StatePath(const QString& folder) {
  return QDir(folder).filePath(kWindowStateFileName);
}

}  // namespace

WindowState LoadWindowState(const QString& folder) {
  QSettings file(StatePath(folder), QSettings::IniFormat);
  WindowState state;
  // A key that is not in the file yields an invalid QVariant, which converts to an empty array, so
  // a first start needs no special case.
  state.geometry = file.value("window/geometry").toByteArray();
  state.main_splitter = file.value("window/mainSplitter").toByteArray();
  state.browser_splitter = file.value("window/browserSplitter").toByteArray();
  // The cut to ten comes before blanks are skipped: twelve stored entries with one blank among the
  // first ten give nine folders, not ten.
  for (const QString& recent :
       file.value("folders/recent").toStringList().mid(0, kMaxRecentFolders)) {
    if (!recent.isEmpty()) state.recent_folders << recent;
  }
  state.last_folder = file.value("folders/last").toString();
  state.include_subfolders =
      file.value("outputs/includeSubfolders", false).toBool();
  return state;
}

bool SaveWindowState(const QString& folder, const WindowState& state) {
  QSettings file(StatePath(folder), QSettings::IniFormat);
  file.setValue("window/geometry", state.geometry);
  file.setValue("window/mainSplitter", state.main_splitter);
  file.setValue("window/browserSplitter", state.browser_splitter);
  file.setValue("folders/recent", state.recent_folders);
  file.setValue("folders/last", state.last_folder);
  file.setValue("outputs/includeSubfolders", state.include_subfolders);
  // setValue only changes the copy in memory; sync writes it out now, so that the status read next
  // covers the write.
  file.sync();
  return file.status() == QSettings::NoError;
}

void AddRecentFolder(QStringList& recent, const QString& folder) {
  if (folder.isEmpty()) return;
  // Removing before prepending moves a known folder up instead of listing it twice: A, B, C with B
  // becomes B, A, C. The match is on exact text.
  recent.removeAll(folder);
  recent.prepend(folder);
  while (recent.size() > kMaxRecentFolders) recent.removeLast();
}

}  // namespace rideridu
