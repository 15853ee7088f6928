// The folder browser of the main window: a drive box (the mounted volumes), a
// list of the levels of the folder shown with its subfolders, and the list of
// its photographs. The process's current directory follows the folder shown,
// because photographs are read by bare file name.
#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QComboBox;
class QFileSystemWatcher;
class QListWidget;
class QTimer;

namespace rideridu {

class FolderBrowser : public QObject {
  Q_OBJECT

 public:
  FolderBrowser(QComboBox* drives, QListWidget* levels, QListWidget* files,
                QObject* parent = nullptr);

  // Shows `folder` (absolute, or relative to the current directory) and makes
  // it the current directory. Throws FileError when it cannot be listed or
  // entered; nothing changes then.
  void OpenFolder(const QString& folder);
  // Opens the folder of row `row` of the levels list (a double-click).
  void OpenLevel(int row);
  // Opens the folder last shown on drive `index`, or its root.
  void ChangeDrive(int index);
  // Lists the folder shown again, to pick up files made or removed meanwhile;
  // the entry that had the focus keeps it.
  void Reread();
  // Lists the drives and the folder again (F5).
  void Refresh();
  // Makes `name` the file list's current, selected entry; false when the
  // list does not hold it.
  bool SelectFile(const QString& name);

  // The folder shown, absolute, without a trailing slash (except the root).
  const QString& Folder() const { return folder_; }
  // The file list's entries, bare names, in the order shown.
  std::vector<std::string> FileNames() const;
  // The entry that has the focus, when it is selected; empty otherwise.
  std::string FocusedFile() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillDrives();
  void ShowLevels(const QStringList& subfolders);
  int DriveOf(const QString& folder) const;

  QComboBox* drives_;
  QListWidget* levels_;
  QListWidget* files_;
  QString folder_;
  QStringList drive_roots_;
  QMap<QString, QString> last_folder_on_drive_;
  // The folder shown is watched, so the list follows photographs copied in
  // or deleted; changes come in bursts, so the list is reread once after one.
  QFileSystemWatcher* watcher_;
  QTimer* reread_timer_;
};

}  // namespace rideridu
