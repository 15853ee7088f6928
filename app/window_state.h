// What the window remembers besides zoravi.ini: its geometry, the splitter
// positions, the recent folders, the last folder and the subfolder choice, in
// a second file beside it (Qt's INI format), so zoravi.ini keeps its four
// lines as every version of the program reads them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace rideridu {

inline constexpr const char* kWindowStateFileName = "window.ini";
inline constexpr int kMaxRecentFolders = 10;

struct WindowState {
  QByteArray geometry;  // QWidget::saveGeometry
  QByteArray main_splitter;
  QByteArray browser_splitter;
  QStringList recent_folders;  // the latest first, at most ten
  QString last_folder;         // the folder last opened or mapped
  bool include_subfolders = false;
};

// Reads the file in `folder`; a missing or unreadable file gives the defaults.
WindowState LoadWindowState(const QString& folder);
// Writes it; false when it could not be written.
bool SaveWindowState(const QString& folder, const WindowState& state);

// Puts `folder` at the top of `recent`, once, keeping at most ten.
void AddRecentFolder(QStringList& recent, const QString& folder);

}  // namespace rideridu
