// The drive box, levels list and photo list, kept on one folder that is also
// the process's current directory.
#include "app/folder_browser.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QHelpEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/qt_paths.h"
#include "base/file_error.h"
#include "sweep/photo_files.h"

namespace rideridu {

namespace {

// Keeps three widgets and the process's current directory on one folder. OpenLevel, ChangeDrive
// and Reread all go through OpenFolder, which does the steps that can throw before it touches the
// lists. A change on disk starts a timer, and its timeout calls Reread. Under kPathRole a level
// row holds its full path and a photo row the bytes of its bare name, so the text shown is never
// parsed back into a path.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kLevelItemHeight = 17;

QString FromBytes(const std::string& name) {
  return QFile::decodeName(QByteArray::fromStdString(name));
}

// The visible subfolders of `folder`, sorted by name case-insensitively.
QStringList ListSubfolders(const QString& folder) {
  // With an error code the constructor does not throw a filesystem exception, so callers see a
  // FileError that names the folder.
  std::error_code error;
  std::filesystem::directory_iterator it(ToPath(folder), error);
  if (error) {
    throw FileError("Cannot list folder \"" + folder.toStdString() +
                    "\": " + error.message());
  }
  QStringList names;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    // A read error partway through ends the listing with the names found so far.
    if (error) break;
    // An error code of its own lets an entry that cannot be examined be skipped without ending the
    // loop.
    std::error_code entry_error;
    if (!it->is_directory(entry_error)) continue;
    QString name = FromBytes(it->path().filename().string());
    if (name.startsWith('.')) continue;  // hidden, as file managers keep them
    names.append(name);
  }
  // Names that differ only in case compare equal at first; the exact comparison then gives them a
  // fixed order, "Photos" before "photos".
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int order = a.compare(b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
  });
  return names;
}

}  // namespace

FolderBrowser::FolderBrowser(QComboBox* drives, QListWidget* levels,
                             QListWidget* files, QObject* parent)
    : QObject(parent),
      drives_(drives),
      levels_(levels),
      files_(files),
      watcher_(new QFileSystemWatcher(this)),
      reread_timer_(new QTimer(this)) {
  FillDrives();
  reread_timer_->setSingleShot(true);
  reread_timer_->setInterval(300);
  // Each change starts the timer anew: changes at 0, 100 and 200 ms give a single reread at 500
  // ms.
  connect(watcher_, &QFileSystemWatcher::directoryChanged, reread_timer_,
          qOverload<>(&QTimer::start));
  connect(reread_timer_, &QTimer::timeout, this, [this] {
    // Nobody asked for this reread, so a failure (the folder went) shows
    // nothing; the list stays as it was.
    try {
      Reread();
    } catch (const std::exception&) {
    }
  });
  // Names cut short by the lists' width show whole as a tooltip.
  levels_->viewport()->installEventFilter(this);
  // Tooltip events arrive at the viewport, not at the list widget itself, so the filter sits
  // there.
  files_->viewport()->installEventFilter(this);
}

// Tooltip events end here whether or not a tip is shown, so the list's own tooltip handling does
// not run; other events go on to the base class.
bool FolderBrowser::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ToolTip)
    return QObject::eventFilter(watched, event);
  QListWidget* list = watched == files_->viewport() ? files_ : levels_;
  auto* help = static_cast<QHelpEvent*>(event);
  QListWidgetItem* item = list->itemAt(help->pos());
  const int margin = 2 * list->style()->pixelMetric(
                             QStyle::PM_FocusFrameHMargin, nullptr, list) +
                     4;
  if (item != nullptr &&
      list->fontMetrics().horizontalAdvance(item->text()) + margin >
          list->visualItemRect(item).width()) {
    // Trimmed because level rows carry their indentation as leading spaces.
    QToolTip::showText(help->globalPos(), item->text().trimmed(), list);
  } else {
    QToolTip::hideText();
    event->ignore();
  }
  return true;
}

// Row i of the box stands for drive_roots_[i], so the two are cleared and filled together. Signals
// are blocked because clearing and adding entries move the current index.
void FolderBrowser::FillDrives() {
  const QSignalBlocker blocker(drives_);
  drives_->clear();
  drive_roots_.clear();
  QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
  std::sort(volumes.begin(), volumes.end(),
            [](const QStorageInfo& a, const QStorageInfo& b) {
              return a.rootPath() < b.rootPath();
            });
  for (const QStorageInfo& volume : volumes) {
    if (!volume.isValid() || !volume.isReady()) continue;
    // A mount point can be reported more than once; it gets one row.
    if (drive_roots_.contains(volume.rootPath())) continue;
    drive_roots_.append(volume.rootPath());
    QString label = volume.rootPath();
    if (!volume.name().isEmpty()) label += "  [" + volume.name() + "]";
    drives_->addItem(label);
  }
}

// Picks the longest root that holds the folder: with "/" and "/media/card", "/media/card/trip"
// belongs to the second. The slash added to the root keeps "/media/card2" out of it. Returns -1
// when no root matches.
int FolderBrowser::DriveOf(const QString& folder) const {
  int best = -1;
  for (int i = 0; i < drive_roots_.size(); ++i) {
    const QString& root = drive_roots_[i];
    const bool inside =
        folder == root || root == "/" || folder.startsWith(root + "/");
    if (inside && (best < 0 || root.size() > drive_roots_[best].size())) {
      best = i;
    }
  }
  return best;
}

void FolderBrowser::OpenFolder(const QString& folder) {
  // A relative path is resolved against the current directory, so this has to come before
  // setCurrent.
  const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
  // Everything that can fail comes first, so a failure changes nothing.
  const QStringList subfolders = ListSubfolders(absolute);
  const std::vector<std::string> photos = ListPhotoFiles(ToPath(absolute));
  if (!QDir::setCurrent(absolute)) {
    throw FileError("Cannot open folder \"" + absolute.toStdString() + "\"");
  }

  // Listing the same folder again leaves its watch in place.
  if (folder_ != absolute) {
    if (!watcher_->directories().isEmpty()) {
      watcher_->removePaths(watcher_->directories());
    }
    watcher_->addPath(absolute);
  }
  folder_ = absolute;
  ShowLevels(subfolders);
  files_->clear();
  for (const std::string& name : photos) {
    auto* item = new QListWidgetItem(FromBytes(name), files_);
    // The name's own bytes, for names that are not valid in the locale.
    item->setData(kPathRole, QByteArray::fromStdString(name));
    item->setSizeHint(QSize(0, kLevelItemHeight));
  }

  const int drive = DriveOf(folder_);
  if (drive >= 0) {
    // Remembered so that ChangeDrive can return to this folder.
    last_folder_on_drive_[drive_roots_[drive]] = folder_;
    const QSignalBlocker blocker(drives_);
    drives_->setCurrentIndex(drive);
  }
}

// For "/home/pics" the rows are "/", "home" indented by 2 spaces, "pics" by 4, and its subfolders
// by 6.
void FolderBrowser::ShowLevels(const QStringList& subfolders) {
  levels_->clear();
  // The levels from the root down to the folder shown, then its subfolders
  // one step further in.
  QStringList parts = folder_.split('/', Qt::SkipEmptyParts);
  QString path = "/";
  auto add = [this](const QString& text, const QString& target, int depth) {
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + text, levels_);
    item->setData(kPathRole, target);
    item->setSizeHint(QSize(0, kLevelItemHeight));
    return item;
  };
  QListWidgetItem* current = add("/", "/", 0);
  for (int depth = 0; depth < parts.size(); ++depth) {
    // The root already ends in a slash, so none is added after it; "//home" would result
    // otherwise.
    path = (path == "/" ? "/" : path + "/") + parts[depth];
    current = add(parts[depth], path, depth + 1);
  }
  const int depth = static_cast<int>(parts.size()) + 1;
  for (const QString& name : subfolders) {
    add(name, folder_ == "/" ? "/" + name : folder_ + "/" + name, depth);
  }
  // The last row added in the loop is the folder shown, or the "/" row when the root is open.
  levels_->setCurrentItem(current);
}

// The path is taken out of the item before OpenFolder clears the list and deletes that item. A row
// outside the list gives null and does nothing.
void FolderBrowser::OpenLevel(int row) {
  QListWidgetItem* item = levels_->item(row);
  if (item != nullptr) OpenFolder(item->data(kPathRole).toString());
}

void FolderBrowser::ChangeDrive(int index) {
  if (index < 0 || index >= drive_roots_.size()) return;
  const QString& root = drive_roots_[index];
  try {
    // A drive not visited yet has no entry, so its root serves as the default.
    OpenFolder(last_folder_on_drive_.value(root, root));
  } catch (...) {
    // The box goes back to the drive of the folder still shown.
    const QSignalBlocker blocker(drives_);
    drives_->setCurrentIndex(DriveOf(folder_));
    throw;
  }
}

// Focus, selection and scroll position are noted first, because OpenFolder deletes the items. The
// focused name is kept as a copy, since `current` dangles afterwards.
void FolderBrowser::Reread() {
  if (folder_.isEmpty()) return;
  QListWidgetItem* current = files_->currentItem();
  const QString focused = current != nullptr ? current->text() : QString();
  const bool selected = current != nullptr && current->isSelected();
  const int scrolled = files_->verticalScrollBar()->value();
  OpenFolder(folder_);
  const auto found = files_->findItems(focused, Qt::MatchExactly);
  if (!focused.isEmpty() && !found.isEmpty()) {
    // NoUpdate gives the entry the focus back without selecting it, if it was not selected before.
    files_->setCurrentItem(found.front(),
                           selected ? QItemSelectionModel::ClearAndSelect
                                    : QItemSelectionModel::NoUpdate);
  }
  // Comes last, since making an entry current can scroll the list.
  files_->verticalScrollBar()->setValue(scrolled);
}

void FolderBrowser::Refresh() {
  FillDrives();
  if (folder_.isEmpty()) return;
  Reread();
  // Filling the box leaves its first drive chosen, and OpenFolder corrects that only when a root
  // matches. Here -1 clears the choice if none does.
  const int drive = DriveOf(folder_);
  const QSignalBlocker blocker(drives_);
  drives_->setCurrentIndex(drive);
}

// A name that is not listed leaves the current entry and the selection alone.
bool FolderBrowser::SelectFile(const QString& name) {
  const auto found = files_->findItems(name, Qt::MatchExactly);
  if (found.isEmpty()) return false;
  files_->setCurrentItem(found.front(), QItemSelectionModel::ClearAndSelect);
  files_->scrollToItem(found.front());
  return true;
}

// Returns the stored bytes rather than the text shown, so names that do not decode cleanly still
// open.
std::vector<std::string> FolderBrowser::FileNames() const {
  std::vector<std::string> names;
  names.reserve(files_->count());
  for (int i = 0; i < files_->count(); ++i) {
    names.push_back(
        files_->item(i)->data(kPathRole).toByteArray().toStdString());
  }
  return names;
}

// An entry can have the focus without being selected, for example after Reread; that counts as no
// file.
std::string FolderBrowser::FocusedFile() const {
  QListWidgetItem* item = files_->currentItem();
  if (item == nullptr || !item->isSelected()) return std::string();
  return item->data(kPathRole).toByteArray().toStdString();
}

}  // namespace rideridu
