// The main window's handlers: start-up, opening folders, the file click, the
// marker choice, the key panels, settings, About and help.
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

#include "app/about_window.h"
#include "app/exif_list_delegate.h"
#include "app/file_errors.h"
#include "app/folder_browser.h"
#include "app/handler_guard.h"
#include "app/key_panel.h"
#include "app/keyed_map.h"
#include "app/message_boxes.h"
#include "app/palette_colours.h"
#include "app/qt_paths.h"
#include "app/qt_text.h"
#include "app/radio_focus.h"
#include "app/radio_group.h"
#include "app/settings_file.h"
#include "base/file_error.h"
#include "exif/text_encoding.h"
#include "output/marker_icons.h"
#include "output/output_kinds.h"
#include "ui_main_window.h"

namespace rideridu {

namespace {

#ifdef _WIN32
constexpr const char* kHelpFileName = "maps.chm";
#else
// The manual, installed with the program and read in the desktop's browser.
constexpr const char* kHelpFileName = "help/index.html";
#endif

// The window's size at its first start, as it always was.
constexpr QSize kFirstSize(953, 660);

QString FromCoreText(const std::string& text) {
  return QString::fromStdString(ToUtf8(text));
}

void SetColour(QWidget* widget, QPalette::ColorRole role,
               const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

bool OpenWithDesktop(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace

MainWindow::MainWindow(MessageBoxes& boxes, AppFolders folders, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::MainWindow>()),
      boxes_(boxes),
      folders_(std::move(folders)),
      open_document_(OpenWithDesktop) {
  ui_->setupUi(this);
  browser_ =
      new FolderBrowser(ui_->driveBox, ui_->folderList, ui_->fileList, this);
  const std::filesystem::path user = ToPath(folders_.user);
  const auto key_file = [&](const OutputKind& kind) {
    return user.empty() ? std::filesystem::path() : user / kind.key_file_name;
  };
  google_ = new KeyedMap(kGoogleMap, ui_->googleStyles, ui_->centralwidget,
                         ui_->browserPanel, key_file(kGoogleMap), {}, this);
  bing_ = new KeyedMap(kBingMap, ui_->bingStyles, ui_->centralwidget,
                       ui_->browserPanel, key_file(kBingMap), {}, this);
  keyed_maps_ = {google_, bing_};
  marker_buttons_ = {ui_->marker0, ui_->marker1, ui_->marker2,  ui_->marker3,
                     ui_->marker4, ui_->marker5, ui_->marker6,  ui_->marker7,
                     ui_->marker8, ui_->marker9, ui_->marker10, ui_->marker11};
  KeepTabStopOnChecked(marker_buttons_);
  ShowFocusOfCaptionlessButtons(marker_buttons_);
  if (!folders_.user.isEmpty()) state_ = LoadWindowState(folders_.user);
  SetUpLook();
  ConnectHandlers();
  AddSaveAsEntries();
  Run([this] { SetUp(); });
  PlaceWindow();
}

MainWindow::~MainWindow() {
  // The last save, as the window goes; a failure was shown when it closed.
  try {
    SaveSettings();
  } catch (...) {
  }
}

int MainWindow::GoogleMapStyle() const { return google_->style(); }
int MainWindow::BingMapStyle() const { return bing_->style(); }

void MainWindow::SetUpLook() {
  QFont font("Arial");
  font.setPixelSize(15);
  setFont(font);
  QFont heading = font;
  heading.setPixelSize(19);
  for (QWidget* label :
       {ui_->googleStylesHeading, ui_->markerHeading, ui_->bingStylesHeading}) {
    label->setFont(heading);
  }
  ui_->listing->setItemDelegate(new ExifListDelegate(ui_->listing));
  ui_->listing->setSelectionMode(QAbstractItemView::SingleSelection);
  // The list is the Tab stop, not the box around it, which would show no
  // focus; moving through the list with the keys scrolls the box along.
  ui_->listingScroll->setFocusPolicy(Qt::NoFocus);
  connect(ui_->listing, &QListWidget::currentRowChanged, this, [this](int row) {
    QListWidget* list = ui_->listing;
    if (row < 0) return;
    const QRect line = list->visualItemRect(list->item(row));
    ui_->listingScroll->ensureVisible(list->x() + line.center().x(),
                                      list->y() + line.center().y(), 0,
                                      line.height());
  });
  // The lists take the room a larger window gives; the choices keep theirs.
  ui_->mainSplitter->setStretchFactor(0, 2);
  ui_->mainSplitter->setStretchFactor(1, 1);
  ui_->browserSplitter->setStretchFactor(0, 1);
  ui_->browserSplitter->setStretchFactor(1, 1);
  ui_->centralLayout->setStretch(0, 1);
  ui_->choicesPanel->setSizePolicy(QSizePolicy::Preferred,
                                   QSizePolicy::Maximum);
  for (QListWidget* list : {ui_->folderList, ui_->fileList}) {
    list->setMinimumSize(140, 120);
  }
  ui_->listing->setMinimumWidth(220);
  ApplyColours();
}

void MainWindow::ApplyColours() {
  if (applying_colours_) return;
  applying_colours_ = true;
  // The application's palette, not one this window set on a widget before.
  const QPalette palette = QApplication::palette(this);
  const WindowColours colours = ColoursFor(palette);
  for (QLabel* heading :
       {ui_->fileListHeading, ui_->listingHeading, ui_->googleStylesHeading,
        ui_->markerHeading, ui_->bingStylesHeading}) {
    SetColour(heading, QPalette::WindowText, colours.heading);
  }
  SetColour(ui_->pathOff, QPalette::WindowText, colours.path_off);
  SetColour(ui_->pathOn, QPalette::WindowText, colours.path_on);
  SetColour(ui_->listing, QPalette::Base, colours.listing_base);
  SetColour(ui_->driveBox, QPalette::Base, colours.drives_base);
  SetColour(ui_->folderList, QPalette::Base, colours.folders_base);
  SetColour(ui_->fileList, QPalette::Base, colours.files_base);
  applying_colours_ = false;
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ApplicationPaletteChange ||
      event->type() == QEvent::PaletteChange) {
    ApplyColours();
  }
  QMainWindow::changeEvent(event);
}

void MainWindow::PlaceWindow() {
  placed_ = true;
  setMinimumSize(minimumSizeHint());
  if (!state_.geometry.isEmpty() && restoreGeometry(state_.geometry)) {
    if (!state_.main_splitter.isEmpty()) {
      ui_->mainSplitter->restoreState(state_.main_splitter);
    }
    if (!state_.browser_splitter.isEmpty()) {
      ui_->browserSplitter->restoreState(state_.browser_splitter);
    }
    return;
  }
  // The lists share the width as they always did: the folders and the
  // photographs about equally, the listing half as much as both.
  ui_->mainSplitter->setSizes({624, 313});
  ui_->browserSplitter->setSizes({297, 313});
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    resize(kFirstSize);
    return;
  }
  // As it always was where that fits; otherwise the screen's room.
  const QRect room = screen->availableGeometry();
  const QSize frame = frameGeometry().size() - geometry().size();
  const QSize size =
      kFirstSize.boundedTo(room.size() - frame).expandedTo(minimumSize());
  resize(size);
  QRect placed(QPoint(), size + frame);
  placed.moveCenter(room.center());
  placed.moveTopLeft(QPoint(std::max(placed.left(), room.left()),
                            std::max(placed.top(), room.top())));
  move(placed.topLeft());
}

void MainWindow::ConnectHandlers() {
  auto on = [this](auto* sender, auto signal, void (MainWindow::*handler)()) {
    connect(sender, signal, this,
            [this, handler] { Run([this, handler] { (this->*handler)(); }); });
  };
  on(ui_->fileList, &QListWidget::itemClicked, &MainWindow::ShowPhoto);
  ui_->fileList->installEventFilter(this);
  connect(ui_->folderList, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) {
            const int row = ui_->folderList->row(item);
            Run([&] { browser_->OpenLevel(row); });
          });
  connect(ui_->driveBox, &QComboBox::activated, this,
          [this](int index) { Run([&] { browser_->ChangeDrive(index); }); });
  for (QRadioButton* button : marker_buttons_) {
    connect(button, &QRadioButton::toggled, this, [this](bool checked) {
      if (checked) Run([this] { ChooseMarker(); });
    });
  }
  const auto write = [this](auto* sender, auto signal, const OutputKind& kind) {
    connect(sender, signal, this,
            [this, &kind] { Run([this, &kind] { Write(kind); }); });
  };
  write(ui_->createGooglePage, &QPushButton::clicked, kGoogleMap);
  write(ui_->createBingPage, &QPushButton::clicked, kBingMap);
  write(ui_->saveGpxButton, &QPushButton::clicked, kGpxData);
  on(ui_->openFolderAction, &QAction::triggered, &MainWindow::OpenFolder);
  on(ui_->refreshAction, &QAction::triggered, &MainWindow::Refresh);
  write(ui_->saveGpxAction, &QAction::triggered, kGpxData);
  write(ui_->createOpenMapAction, &QAction::triggered, kOpenMap);
  write(ui_->saveKmlAction, &QAction::triggered, kKmlFile);
  write(ui_->saveGeoJsonAction, &QAction::triggered, kGeoJsonFile);
  write(ui_->createGooglePageAction, &QAction::triggered, kGoogleMap);
  write(ui_->createBingPageAction, &QAction::triggered, kBingMap);
  on(ui_->quitAction, &QAction::triggered, &MainWindow::Quit);
  on(ui_->helpAction, &QAction::triggered, &MainWindow::ShowHelp);
  on(ui_->aboutAction, &QAction::triggered, &MainWindow::ShowAbout);
  for (KeyedMap* map : {google_, bing_}) {
    QAction* enter =
        map == google_ ? ui_->enterGoogleKeyAction : ui_->enterBingKeyAction;
    connect(enter, &QAction::triggered, this,
            [this, map] { Run([this, map] { EnterKey(*map); }); });
    connect(map->panel().save_button(), &QPushButton::clicked, this,
            [this, map] { Run([this, map] { SaveKey(*map); }); });
  }
  connect(ui_->recentFoldersMenu, &QMenu::aboutToShow, this,
          &MainWindow::FillRecentFolders);
  FillRecentFolders();
  connect(ui_->includeSubfolders, &QCheckBox::toggled, this,
          [this](bool checked) { state_.include_subfolders = checked; });
  // F10 reaches the menu bar, as on other desktops.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(f10, &QShortcut::activated, this, [this] {
    ui_->menuBar->setFocus(Qt::ShortcutFocusReason);
    ui_->menuBar->setActiveAction(ui_->fileMenu->menuAction());
  });
}

void MainWindow::AddSaveAsEntries() {
  for (const OutputKind* kind : OutputKinds()) {
    auto* action = new QAction(FromUtf8(kind->save_as_text), this);
    // "saveAsGoogleAction", "saveAsGpxAction", ...: for the tests.
    QString command = FromUtf8(kind->command);
    command[0] = command[0].toUpper();
    action->setObjectName("saveAs" + command + "Action");
    action->setShortcut(QKeySequence(FromUtf8(kind->save_as_keys)));
    ui_->saveAsMenu->addAction(action);
    connect(action, &QAction::triggered, this,
            [this, kind] { Run([this, kind] { SaveAs(*kind); }); });
  }
  ui_->saveAsMenu->setEnabled(CanSaveElsewhere());
}

void MainWindow::FillRecentFolders() {
  QMenu* menu = ui_->recentFoldersMenu;
  menu->clear();
  if (state_.recent_folders.isEmpty()) {
    menu->addAction("(no folder yet)")->setEnabled(false);
    return;
  }
  for (int i = 0; i < state_.recent_folders.size(); ++i) {
    const QString folder = state_.recent_folders[i];
    // "&1" to "1&0": the number picks the entry from the keyboard.
    const QString number = i < 9 ? QString("&%1").arg(i + 1) : QString("1&0");
    QAction* action = menu->addAction(
        number + "  " + QDir::toNativeSeparators(folder).replace("&", "&&"));
    action->setObjectName(QString("recentFolder%1").arg(i));
    connect(action, &QAction::triggered, this, [this, folder] {
      Run([this, folder] { OpenRecentFolder(folder); });
    });
  }
}

void MainWindow::Run(const std::function<void()>& handler) {
  if (busy_) return;
  RunHandler(this, boxes_, handler);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Moving through the file list with the keys reads the new entry, as a
  // click does; the list moves first, so the read comes after it.
  if (watched == ui_->fileList && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Space:
        QTimer::singleShot(0, this, [this] { Run([this] { ShowPhoto(); }); });
        break;
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::SetUp() {
  program_folder_ = folders_.program;
  pins_url_prefix_ = QString::fromStdString(rideridu::PinsUrlPrefix(
      QFile::encodeName(program_folder_).toStdString()));
  ui_->marker0->setChecked(true);
  // The first items are what a command uses until another is chosen, so they
  // are shown selected; a stored choice replaces them.
  google_->styles().SetItemIndex(0);
  bing_->styles().SetItemIndex(0);
  // A settings file that cannot be read is reported and the window still
  // opens with everything below in place. Its save after the load takes the
  // folder it opened for the last one, so that is kept first.
  const QString last_folder = state_.last_folder;
  RunHandler(this, boxes_, [this] { LoadSettings(); });
  // The folder last opened or mapped comes back; a folder gone since leaves
  // the one the settings file named.
  if (!last_folder.isEmpty() && QFileInfo(last_folder).isDir()) {
    try {
      browser_->OpenFolder(last_folder);
    } catch (const std::exception&) {
    }
  }
  if (browser_->Folder().isEmpty()) {
    RunHandler(this, boxes_, [this] { browser_->OpenFolder(folders_.start); });
  }
  setWindowTitle("Rideridu - Version " RIDERIDU_VERSION);
  ui_->pathOff->setChecked(true);
  ui_->includeSubfolders->setChecked(state_.include_subfolders);
}

void MainWindow::OpenAndRemember(const QString& folder) {
  browser_->OpenFolder(folder);
  AddRecentFolder(state_.recent_folders, browser_->Folder());
  FillRecentFolders();
}

void MainWindow::OpenPath(const QString& path) {
  Run([&] {
    const QFileInfo info(path);
    if (!info.exists()) {
      throw FileError(
          "File not found: " +
          QFile::encodeName(QDir::toNativeSeparators(info.absoluteFilePath()))
              .toStdString());
    }
    if (info.isDir()) {
      OpenAndRemember(info.absoluteFilePath());
      return;
    }
    OpenAndRemember(info.absolutePath());
    if (browser_->SelectFile(info.fileName())) ShowPhoto();
  });
}

void MainWindow::OpenFolder() {
  const QString folder =
      boxes_.FolderName(this, "Open Folder", browser_->Folder());
  if (!folder.isEmpty()) OpenAndRemember(folder);
}

void MainWindow::OpenRecentFolder(const QString& folder) {
  OpenAndRemember(folder);
}

void MainWindow::Refresh() { browser_->Refresh(); }

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() == 1 && urls.front().isLocalFile()) {
    event->acceptProposedAction();
  }
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  // After the drop has ended, so a message box does not hold the drag.
  const QString path = urls.front().toLocalFile();
  QTimer::singleShot(0, this, [this, path] { OpenPath(path); });
}

void MainWindow::ShowPhoto() {
  const std::string file_name = browser_->FocusedFile();
  if (file_name.empty()) return;
  photo_folder_ = browser_->Folder();
  const QString name = QFile::decodeName(QByteArray::fromStdString(file_name));
  // A photograph that cannot be read is told in the listing, not in a box,
  // so moving through the list with the keys goes on.
  try {
    reader_.ReadPhoto(file_name, position_);
  } catch (const std::exception& error) {
    ShowListing(reader_.listing(), false);
    AddErrorLine(name + ": " + ErrorText(error));
    return;
  }
  ShowListing(reader_.listing(), true);
  if (reader_.listing().not_jpeg) {
    AddErrorLine("Not a photo or video file this program reads: " +
                 QDir(photo_folder_).filePath(name));
  }
  ui_->saveGpxButton->setEnabled(true);
}

void MainWindow::AddErrorLine(const QString& text) {
  auto* item = new QListWidgetItem(text);
  item->setData(kListingKindRole, kKindError);
  item->setToolTip(text);
  ui_->listing->insertItem(0, item);
  const int lines = ui_->listing->count();
  ui_->listing->setMinimumHeight(
      std::max(ui_->listing->minimumHeight(), lines * kListItemHeight + 4));
  ui_->listingScroll->ensureVisible(0, 0);
}

void MainWindow::ShowListing(const PhotoListing& listing, bool read_completed) {
  QListWidget* list = ui_->listing;
  list->clear();
  for (const ListingLine& line : listing.lines) {
    auto* item = new QListWidgetItem(FromCoreText(line.text), list);
    item->setData(kListingKindRole, line.kind);
  }
  // The list is as tall as its lines, or as the box when they are fewer;
  // the box scrolls.
  int height = static_cast<int>(listing.lines.size()) * kListItemHeight + 4;
  if (read_completed && listing.list_height > 0) height = listing.list_height;
  list->setMinimumHeight(height);
  if (read_completed && listing.completed) {
    // A caption would take "&" for a mnemonic.
    ui_->summaryMenu->setTitle(
        FromCoreText(listing.stats_text).replace("&", "&&"));
  }
}

void MainWindow::ChooseMarker() {
  for (int i = 0; i < marker_buttons_.size(); ++i) {
    if (marker_buttons_[i]->isChecked()) {
      marker_type_ = i;
      return;
    }
  }
}

void MainWindow::CheckMarker(int marker_type) {
  if (marker_type >= 0 && marker_type < marker_buttons_.size()) {
    marker_buttons_[marker_type]->setChecked(true);
  }
}

void MainWindow::Quit() {
  // A failed save is shown and the window closes all the same: a user must
  // always be able to quit.
  RunHandler(this, boxes_, [this] { SaveSettings(); });
  saved_for_exit_ = true;
  close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!saved_for_exit_) RunHandler(this, boxes_, [this] { SaveSettings(); });
  saved_for_exit_ = false;
  event->accept();
}

void MainWindow::LoadSettings() {
  const std::filesystem::path file = ToPath(folders_.user) / kSettingsFileName;
  if (folders_.user.isEmpty() || !std::filesystem::exists(file)) {
    browser_->OpenFolder(folders_.start);
    return;
  }
  // Its errors name the file, and a bad number its line too.
  SettingsReader settings = OpenSettingsFile(file);
  photo_folder_ =
      QFile::decodeName(QByteArray::fromStdString(settings.ReadLine()));
  if (!photo_folder_.isEmpty() && QFileInfo(photo_folder_).isDir()) {
    browser_->OpenFolder(photo_folder_);
    // A selection that changes sets the style to the item selected; one that
    // does not (a negative number) keeps the number read.
    for (KeyedMap* map : {google_, bing_}) {
      const int style = settings.ReadWholeNumber();
      map->set_style(style);
      map->styles().SetItemIndex(style);
    }
    marker_type_ = settings.ReadWholeNumber();
    CheckMarker(marker_type_);
  } else {
    browser_->OpenFolder(folders_.start);
  }
  SaveSettings();
}

void MainWindow::SaveSettings() {
  if (program_folder_.isEmpty()) return;  // SetUp has not run
  if (folders_.user.isEmpty()) return;    // nowhere of the user's own
  Settings settings;
  settings.photo_folder = QFile::encodeName(photo_folder_).toStdString();
  settings.google_map_style = google_->style();
  settings.bing_map_style = bing_->style();
  settings.marker_type = marker_type_;
  const std::filesystem::path file = ToPath(folders_.user) / kSettingsFileName;
  NameFileInErrors(FromPath(file), [&] { WriteSettingsFile(file, settings); });

  // The window's own file; a failure to write it loses only looks. Until
  // the window has been placed, the stored geometry stands.
  if (placed_) {
    state_.geometry = saveGeometry();
    state_.main_splitter = ui_->mainSplitter->saveState();
    state_.browser_splitter = ui_->browserSplitter->saveState();
  }
  if (!browser_->Folder().isEmpty()) state_.last_folder = browser_->Folder();
  SaveWindowState(folders_.user, state_);
}

void MainWindow::EnterKey(KeyedMap& map) {
  for (KeyedMap* other : {google_, bing_}) {
    if (other != &map) other->panel().Close();
  }
  map.panel().Open();
}

void MainWindow::SaveKey(KeyedMap& map) {
  // A failed save leaves the panel open with the key still in it.
  const bool saved = map.SaveKeyFromPanel();
  std::function<void()> next = map.panel().CloseAfterSave();
  if (!saved) {
    boxes_.Information(this, kMessageTitle,
                       "No key was saved: the box was empty.");
    return;
  }
  if (next) next();
}

void MainWindow::ShowAbout() {
  const QString error = ShowAboutWindow(
      this, program_folder_, QDir(program_folder_).filePath(kHelpFileName));
  if (!error.isEmpty()) boxes_.Critical(this, kMessageTitle, error);
}

void MainWindow::ShowHelp() {
  const QString path = QDir(program_folder_).filePath(kHelpFileName);
  if (!QFileInfo::exists(path)) {
    boxes_.Critical(this, kMessageTitle,
                    QString("Cannot open help file \"%1\": the file does not "
                            "exist.")
                        .arg(QDir::toNativeSeparators(path)));
    return;
  }
  if (!open_document_(path)) {
    boxes_.Critical(this, kMessageTitle,
                    QString("Cannot open help file \"%1\": no viewer for it "
                            "could be started.")
                        .arg(QDir::toNativeSeparators(path)));
  }
}

void MainWindow::OpenDocument(const QString& path) {
  if (!open_document_(path)) {
    boxes_.Critical(this, kMessageTitle,
                    QString("No program could be started to open \"%1\".")
                        .arg(QDir::toNativeSeparators(path)));
  }
}

}  // namespace rideridu
