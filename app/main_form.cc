// The main window's handlers: start-up, the file click, the marker and style
// choices, the map and GPX commands, the key panels, settings, About and help.
#include "app/main_form.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "app/about_window.h"
#include "app/exif_list_delegate.h"
#include "app/file_errors.h"
#include "app/folder_browser.h"
#include "app/handler_guard.h"
#include "app/key_panel.h"
#include "app/message_boxes.h"
#include "app/radio_focus.h"
#include "app/radio_group.h"
#include "app/settings_file.h"
#include "exif/text_encoding.h"
#include "output/gpx_file.h"
#include "output/map_keys.h"
#include "output/map_page_options.h"
#include "output/marker_icons.h"
#include "output/page_kind.h"
#include "ui_main_form.h"

namespace rideridu {

namespace {

#ifdef _WIN32
// HelpClick joins this name to the program folder, so it has to be a relative path on either
// platform.
constexpr const char* kHelpFileName = "maps.chm";
#else
// The manual, installed with the program and read in the desktop's browser.
constexpr const char* kHelpFileName = "help/index.html";
#endif

QString FromCoreText(const std::string& text) {
  return QString::fromStdString(ToUtf8(text));
}

// Goes through the file system's 8-bit encoding, which FromPath undoes with decodeName. The two
// must stay a pair, or a name outside ASCII would not survive the trip there and back.
std::filesystem::path ToPath(const QString& path) {
  return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString FromPath(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// Reads a key; a failure names the key file. False when the file is missing
// or holds no key (empty, or only white space), which leaves `key` as it was.
bool ReadKeyInto(const std::filesystem::path& key_file, std::string& key) {
  bool found = false;
  NameFileInErrors(FromPath(key_file), [&] {
    if (auto stored = ReadKey(key_file)) {
      key = *stored;
      found = true;
    }
  });
  return found;
}

// The palette is changed as a copy and handed back, which touches only this widget. Base is the
// role Qt paints behind the entries of lists and other input widgets.
void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, colour);
  widget->setPalette(palette);
}

bool OpenWithDesktop(const QString& path) {
  // A path has to become a file URL explicitly: parsed as plain URL text, a "#" or "?" in a folder
  // name would cut it short.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace

// The order matters. setupUi makes the widgets that everything after it uses, and the groups and
// panels must exist before FormCreate sets them. Handlers are connected before FormCreate, so that
// checking a button there already reaches Gclick. FormCreate goes through Run, so it is covered by
// the same error handling as an event.
TMainForm::TMainForm(MessageBoxes& boxes, AppFolders folders, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::TMainForm>()),
      boxes_(boxes),
      folders_(std::move(folders)),
      open_document_(OpenWithDesktop) {
  ui_->setupUi(this);
  browser_ = new FolderBrowser(ui_->Drive001, ui_->Dir001, ui_->File001, this);
  google_selector_ = new RadioGroup(
      {ui_->GoogleItem0, ui_->GoogleItem1, ui_->GoogleItem2, ui_->GoogleItem3,
       ui_->GoogleItem4},
      [this] { Run(&TMainForm::GoogleSelectorClick); }, this);
  bing_selector_ = new RadioGroup(
      {ui_->BingItem0, ui_->BingItem1, ui_->BingItem2, ui_->BingItem3},
      [this] { Run(&TMainForm::BingSelectorClick); }, this);
  // A button's place in this list is its marker number: Gclick stores it, MkrCheck looks it up and
  // the settings file keeps it. A different order would give stored numbers another meaning.
  marker_buttons_ = {ui_->RB0, ui_->RB1, ui_->RB2,  ui_->RB3,
                     ui_->RB4, ui_->RB5, ui_->RB6,  ui_->RB7,
                     ui_->RB8, ui_->RB9, ui_->RB10, ui_->RB11};
  KeepTabStopOnChecked(marker_buttons_);
  ShowFocusOfCaptionlessButtons(marker_buttons_);
  google_panel_ =
      new KeyPanel(ui_->GooglePanel, ui_->EditG, ui_->GButton, "GCancel", this);
  bing_panel_ =
      new KeyPanel(ui_->BingPanel, ui_->EditB, ui_->Bbutton, "BCancel", this);
  SetUpLook();
  ConnectHandlers();
  AddOpenMapEntries();
  Run(&TMainForm::FormCreate);
}

TMainForm::~TMainForm() {
  // The last save, as the window goes; a failure was shown when it closed.
  try {
    // An exception leaving a destructor ends the program, so whatever the save throws stops here.
    SaveSettings();
  } catch (...) {
  }
}

void TMainForm::SetUpLook() {
  QFont font("Arial");
  font.setPixelSize(15);
  setFont(font);
  QFont heading = font;
  heading.setPixelSize(19);
  for (QWidget* label : {ui_->Label1, ui_->Label2, ui_->Label3}) {
    label->setFont(heading);
  }
  ui_->ExifList->setItemDelegate(new ExifListDelegate(ui_->ExifList));
  ui_->ExifList->setSelectionMode(QAbstractItemView::SingleSelection);
  ui_->EditG->setEchoMode(QLineEdit::PasswordEchoOnEdit);
  ui_->EditB->setEchoMode(QLineEdit::PasswordEchoOnEdit);
  ui_->GooglePanel->hide();
  ui_->BingPanel->hide();
  // The list is the Tab stop, not the box around it, which would show no
  // focus; moving through the list with the keys scrolls the box along.
  ui_->ScrollBox2->setFocusPolicy(Qt::NoFocus);
  connect(ui_->ExifList, &QListWidget::currentRowChanged, this,
          [this](int row) {
            QListWidget* list = ui_->ExifList;
            // The row is -1 when the list loses its current entry, as when ShowListing clears it,
            // and there is then no item to measure.
            if (row < 0) return;
            const QRect line = list->visualItemRect(list->item(row));
            ui_->ScrollBox2->ensureVisible(list->x() + line.center().x(),
                                           list->y() + line.center().y(), 0,
                                           line.height());
          });

  // A fixed single border with system menu and minimise, no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // The menu bar takes its height from the window, so it is added to leave 638 for the rest. The
  // size hint serves because the bar has not been laid out yet. A hint of 22 gives a window 660
  // high.
  setFixedSize(953, 638 + menuBar()->sizeHint().height());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // The available area leaves out desktop panels. On one of 1920 by 1040 at the origin the
    // centre is (959, 519). A window of 953 by 660 has its own centre at (476, 329), so its corner
    // goes to (483, 190).
    move(screen->availableGeometry().center() - rect().center());
  }
}

void TMainForm::ConnectHandlers() {
  // Connects any signal to a handler without arguments: the lambda takes none, so Qt drops what
  // the signal carries. Going through Run gives the handler its error report and keeps it from
  // starting during a sweep.
  auto on = [this](auto* sender, auto signal, void (TMainForm::*handler)()) {
    connect(sender, signal, this, [this, handler] { Run(handler); });
  };
  on(ui_->File001, &QListWidget::itemClicked, &TMainForm::File001Click);
  ui_->File001->installEventFilter(this);
  connect(ui_->Dir001, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) {
            // Run can only call handlers without arguments, so this and the drive choice below
            // call RunHandler themselves.
            const int row = ui_->Dir001->row(item);
            RunHandler(this, boxes_, [&] { browser_->OpenLevel(row); });
          });
  connect(ui_->Drive001, &QComboBox::activated, this, [this](int index) {
    RunHandler(this, boxes_, [&] { browser_->ChangeDrive(index); });
  });
  for (QRadioButton* button : marker_buttons_) {
    // A change of marker toggles two buttons, the old one off and the new one on. Only the second
    // is followed, so Gclick runs once and finds the new button checked.
    connect(button, &QRadioButton::toggled, this, [this](bool checked) {
      if (checked) Run(&TMainForm::Gclick);
    });
  }
  on(ui_->Gcreate, &QPushButton::clicked, &TMainForm::GcreateClick);
  on(ui_->Bcreate, &QPushButton::clicked, &TMainForm::BcreateClick);
  on(ui_->GPX, &QPushButton::clicked, &TMainForm::GPXClick);
  on(ui_->SaveGPXData1, &QAction::triggered, &TMainForm::GPXClick);
  on(ui_->exit, &QAction::triggered, &TMainForm::exitClick);
  on(ui_->GoogleMap1, &QAction::triggered, &TMainForm::GoogleMap1Click);
  on(ui_->BingMap1, &QAction::triggered, &TMainForm::BingMap1Click);
  on(ui_->GButton, &QPushButton::clicked, &TMainForm::GButtonClick);
  on(ui_->Bbutton, &QPushButton::clicked, &TMainForm::BbuttonClick);
  on(ui_->Help, &QAction::triggered, &TMainForm::HelpClick);
  on(ui_->About1, &QAction::triggered, &TMainForm::About1Click);
}

void TMainForm::Run(void (TMainForm::*handler)()) {
  // A sweep runs on this same thread, and its progress dialog processes events while it works. A
  // handler that such an event starts is dropped here, not queued; otherwise a second sweep could
  // begin inside the first.
  if (busy_) return;
  RunHandler(this, boxes_, [this, handler] { (this->*handler)(); });
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // Moving through the file list with the keys reads the new entry, as a
  // click does; the list moves first, so the read comes after it.
  if (watched == ui_->File001 && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Home:
      case Qt::Key_End:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Space:
        QTimer::singleShot(0, this, [this] { Run(&TMainForm::File001Click); });
        break;
      default:
        break;
    }
  }
  // The key is not consumed, so the list still gets it and moves its row before the timer above
  // fires.
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::FormCreate() {
  // Set before the settings are loaded: SaveSettings does nothing while this is empty, and
  // LoadSettings ends with a save.
  program_folder_ = folders_.program;
  pins_url_prefix_ = QString::fromStdString(rideridu::PinsUrlPrefix(
      QFile::encodeName(program_folder_).toStdString()));
  ui_->RB0->setChecked(true);
  // The first items are what a command uses until another is chosen, so they
  // are shown selected; a stored choice replaces them.
  google_selector_->SetItemIndex(0);
  bing_selector_->SetItemIndex(0);
  // A settings file that cannot be read is reported and the window still
  // opens with everything below in place.
  RunHandler(this, boxes_, [this] { LoadSettings(); });
  // Loading can fail before or after it opens a folder. A bad style number comes after the stored
  // folder was opened, and that folder then stays; the start folder is used only when none is
  // open. It has its own RunHandler, so that a failure here does not skip the steps below.
  if (browser_->Folder().isEmpty()) {
    RunHandler(this, boxes_, [this] { browser_->OpenFolder(folders_.start); });
  }
  setWindowTitle("Rideridu - Version 2.06");
  SetBackground(ui_->ExifList, QColor(228, 255, 255));
  SetBackground(ui_->Drive001, QColor(224, 255, 255));
  SetBackground(ui_->Dir001, QColor(255, 255, 224));
  SetBackground(ui_->File001, QColor(255, 232, 224));
  ui_->poff->setChecked(true);
  bing_key_file_ = BingKeyFile(ToPath(folders_.user));
  google_key_file_ = GoogleKeyFile(ToPath(folders_.user));
}

std::filesystem::path TMainForm::UserPath(const char* file_name) const {
  return ToPath(folders_.user) / file_name;
}

void TMainForm::File001Click() {
  const std::string file_name = browser_->FocusedFile();
  // Noted before the read, so the folder is remembered for the settings even if this file cannot
  // be read.
  photo_folder_ = browser_->Folder();
  try {
    NameFileInErrors(
        QDir(photo_folder_)
            .filePath(QFile::decodeName(QByteArray::fromStdString(file_name))),
        [&] { reader_.ReadPhoto(file_name, position_); });
  } catch (...) {
    // Shows the lines gathered before the failure, but leaves the list's size and the caption
    // alone. Throwing again lets the default handler report the error, with the file's name added
    // by NameFileInErrors.
    listing_ = reader_.listing();
    ShowListing(false);
    throw;
  }
  listing_ = reader_.listing();
  ShowListing(true);
  if (reader_.listing().not_jpeg) {
    boxes_.Critical(
        this, kMessageTitle,
        "Not a JPEG file: " + QDir(photo_folder_)
                                  .filePath(QFile::decodeName(
                                      QByteArray::fromStdString(file_name))));
  }
  // Also reached for a file that is not a JPEG, since the GPX command works on all the browser's
  // files and not just this one.
  ui_->GPX->setEnabled(true);
}

void TMainForm::ShowListing(bool read_completed) {
  const PhotoListing& listing = listing_;
  QListWidget* list = ui_->ExifList;
  list->clear();
  for (const ListingLine& line : listing.lines) {
    auto* item = new QListWidgetItem(FromCoreText(line.text), list);
    item->setData(kListingKindRole, line.kind);
  }
  if (!read_completed) return;
  // The list is made as tall as its content, so that the box around it does the scrolling. The
  // contents end 2 pixels below the list: a list at y 4 and 600 high needs 606. A height of 0
  // keeps the size from before.
  if (listing.list_height > 0) {
    list->resize(list->width(), listing.list_height);
    ui_->ScrollBox2Contents->resize(list->x() + list->width(),
                                    list->y() + listing.list_height + 2);
  }
  if (listing.completed) {
    // A caption would take "&" for a mnemonic.
    ui_->ExifInfo->setTitle(
        FromCoreText(listing.stats_text).replace("&", "&&"));
  }
}

// Stores the position of the checked button, 7 for RB7. If none is checked, the marker type stays
// as it was.
void TMainForm::Gclick() {
  for (int i = 0; i < marker_buttons_.size(); ++i) {
    if (marker_buttons_[i]->isChecked()) {
      marker_type_ = i;
      return;
    }
  }
}

void TMainForm::MkrCheck(int marker_type) {
  // A number with no button, such as 12 when the last is 11, changes nothing on screen.
  // marker_type_ keeps the number LoadSettings read, and it is used for pages and saved again
  // until another marker is chosen. A valid number reaches Gclick through the toggled signal.
  if (marker_type >= 0 && marker_type < marker_buttons_.size()) {
    marker_buttons_[marker_type]->setChecked(true);
  }
}

void TMainForm::GoogleSelectorClick() {
  google_map_style_ = google_selector_->ItemIndex();
}

void TMainForm::BingSelectorClick() {
  bing_map_style_ = bing_selector_->ItemIndex();
}

void TMainForm::exitClick() {
  // A failed save is shown and the window closes all the same: a user must
  // always be able to quit.
  RunHandler(this, boxes_, [this] { SaveSettings(); });
  // Tells closeEvent, which close() calls at once, that the save has been tried. Without it a
  // failing save would be reported twice.
  saved_for_exit_ = true;
  close();
}

void TMainForm::FormClose() { SaveSettings(); }

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!saved_for_exit_) RunHandler(this, boxes_, [this] { FormClose(); });
  // Cleared for the next time: a window shown again and closed by its title bar must save as
  // usual.
  saved_for_exit_ = false;
  event->accept();
}

void TMainForm::LoadSettings() {
  const std::filesystem::path file = UserPath(kSettingsFileName);
  // Without a settings file the defaults stay, and the return skips the save at the end.
  if (!std::filesystem::exists(file)) {
    browser_->OpenFolder(folders_.start);
    return;
  }
  // Its errors name the file, and a bad number its line too.
  SettingsReader settings = OpenSettingsFile(file);
  // The reads follow the order of the file: folder, Google style, Bing style, marker. Each number
  // is applied before the next is read, so a bad one leaves those before it in force.
  photo_folder_ =
      QFile::decodeName(QByteArray::fromStdString(settings.ReadLine()));
  if (!photo_folder_.isEmpty() && QFileInfo(photo_folder_).isDir()) {
    browser_->OpenFolder(photo_folder_);
    // A selection that changes runs the group's handler, which replaces the
    // number read by the item selected.
    google_map_style_ = settings.ReadWholeNumber();
    google_selector_->SetItemIndex(google_map_style_);
    bing_map_style_ = settings.ReadWholeNumber();
    bing_selector_->SetItemIndex(bing_map_style_);
    marker_type_ = settings.ReadWholeNumber();
    MkrCheck(marker_type_);
  } else {
    // When the stored folder is gone the numbers are not read. The save below then writes the
    // styles and marker currently set, with the stored folder name unchanged.
    browser_->OpenFolder(folders_.start);
  }
  SaveSettings();
}

void TMainForm::SaveSettings() {
  if (program_folder_.isEmpty()) return;  // FormCreate has not run
  Settings settings;
  // This is the folder of the last file picked, or the one loaded, and not necessarily the one in
  // the browser: looking through folders without picking a file does not change it.
  settings.photo_folder = QFile::encodeName(photo_folder_).toStdString();
  settings.google_map_style = google_map_style_;
  settings.bing_map_style = bing_map_style_;
  settings.marker_type = marker_type_;
  const std::filesystem::path file = UserPath(kSettingsFileName);
  NameFileInErrors(FromPath(file), [&] { WriteSettingsFile(file, settings); });
}

PhotoSet TMainForm::Photos() const {
  return {ToPath(browser_->Folder()), browser_->FileNames()};
}

// Runs the sweep to its end before returning; the dialog stays responsive because setValue on a
// modal dialog processes waiting events. busy_ is set meanwhile, so Run ignores other handlers.
OutputResult TMainForm::RunSweep(
    const std::function<OutputResult(const SweepControl&)>& sweep) {
  QProgressDialog dialog(this);
  dialog.setWindowTitle(kMessageTitle);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setMinimumDuration(progress_delay_);
  // By default the dialog would reset and hide itself on reaching its maximum. It is closed below
  // instead, once the sweep has returned.
  dialog.setAutoReset(false);
  dialog.setAutoClose(false);
  // Starts the wait set by the minimum duration, so a sweep that finishes quickly shows no dialog.
  dialog.setValue(0);
  busy_ = true;
  OutputResult result;
  try {
    result = sweep({[&dialog](int done, int total) {
      // The total is set before the value because the dialog starts with a maximum of 100, and
      // photograph 150 of 300 would lie outside that range.
      dialog.setMaximum(total);
      dialog.setLabelText(
          QString("Reading photographs: %1 of %2").arg(done).arg(total));
      dialog.setValue(done);
      // The click on Cancel is noticed while setValue processes events, so the answer is taken
      // after it. False asks the sweep to stop.
      return !dialog.wasCanceled();
    }});
  } catch (...) {
    // Has to be cleared on this path too, or Run would ignore every later command. listing_ has
    // not been replaced yet, so the list shows what it held before the sweep.
    busy_ = false;
    ShowListing(true);
    throw;
  }
  busy_ = false;
  dialog.close();
  // With no listing in the result, the earlier one and its position stay. A moved-from optional
  // still counts as filled, so it is reset to keep callers from finding an emptied listing.
  if (result.last_listing) {
    listing_ = std::move(*result.last_listing);
    result.last_listing.reset();
    position_ = result.last_position;
  }
  ShowListing(true);
  return result;
}

void TMainForm::ShowResult(const std::string& message) {
  if (!message.empty()) {
    boxes_.Information(this, kMessageTitle, FromCoreText(message));
  }
}

void TMainForm::GcreateClick() {
  // A blank key file is no key: the page would load the map without one.
  if (!ReadKeyInto(google_key_file_, google_key_)) {
    // The command ends here and starts over once a key is saved: the panel's Save runs
    // GButtonClick, SaveKeyFrom stores the key, and the function left with the panel calls
    // GcreateClick again, which now finds the key in the file.
    LoadGoogleKey();
    return;
  }
  GoogleMapSelect(google_map_style_);
  ui_->GPX->setEnabled(true);
}

void TMainForm::BcreateClick() {
  if (!ReadKeyInto(bing_key_file_, bing_key_)) {
    LoadBingKey();
    return;
  }
  BingMapSelect(bing_map_style_);
  ui_->GPX->setEnabled(true);
}

void TMainForm::GoogleMapSelect(int style) {
  // Read here as well, since this method can be called without GcreateClick. The result is
  // ignored: without a stored key, the one already held is used.
  ReadKeyInto(google_key_file_, google_key_);
  WritePage(kGooglePage, style, google_key_);
}

void TMainForm::BingMapSelect(int style) {
  ReadKeyInto(bing_key_file_, bing_key_);
  WritePage(kBingPage, style, bing_key_);
}

void TMainForm::WritePage(const PageKind& kind, int style,
                          const std::string& key) {
  MapPageOptions options;
  options.style = style;
  options.marker_type = marker_type_;
  options.show_path = ui_->pon->isChecked();
  options.key = key;
  options.pins_url_prefix = pins_url_prefix_.toStdString();
  OutputResult result;
  // The page goes into the folder of the photographs, under a name that depends on the style.
  const QString page =
      QDir(browser_->Folder())
          .filePath(QString::fromStdString(kind.file_name(style)));
  // Covers the whole sweep, so an error thrown while reading or writing is passed on under the
  // page's name.
  NameFileInErrors(page, [&] {
    result = RunSweep([&](const SweepControl& control) {
      return kind.write(Photos(), ToPath(page), options, {}, control);
    });
  });
  // A cancelled sweep gets no message. An error never comes this far, as it leaves through the
  // exception.
  if (!result.cancelled) ShowResult(result.message);
}

void TMainForm::GPXClick() {
  OutputResult result;
  const QString gpx = QDir(browser_->Folder()).filePath(kGpxFileName);
  NameFileInErrors(gpx, [&] {
    result = RunSweep([&](const SweepControl& control) {
      return WriteGpxFile(Photos(), ToPath(gpx), {}, control);
    });
  });
  if (!result.cancelled) ShowResult(result.message);
}

void TMainForm::GoogleMap1Click() {
  // Only one panel is to be open, so the other is closed first, which also drops a map command
  // waiting on it. Opened without a function, this panel just stores the key.
  bing_panel_->Close();
  google_panel_->Open();
}

void TMainForm::BingMap1Click() {
  google_panel_->Close();
  bing_panel_->Open();
}

// Opened by the map command for want of a key: once one is saved, the command
// that asked for it goes on.
void TMainForm::LoadGoogleKey() {
  // The resumed command goes through Run, so that its errors are reported as its own and not as a
  // failure to save the key.
  google_panel_->Open([this] { Run(&TMainForm::GcreateClick); });
}

void TMainForm::LoadBingKey() {
  bing_panel_->Open([this] { Run(&TMainForm::BcreateClick); });
}

void TMainForm::SaveKeyFrom(KeyPanel& panel,
                            const std::filesystem::path& key_file,
                            const QString& text) {
  bool saved = false;
  // A failed save leaves the panel open with the key still in it.
  NameFileInErrors(FromPath(key_file),
                   [&] { saved = SaveKey(key_file, text.toStdString()); });
  // The function is taken out of the panel before it runs, because the command may open the same
  // panel again and set a new one. This comes before the check for an empty box, so that case also
  // closes the panel and drops the waiting command.
  std::function<void()> next = panel.CloseAfterSave();
  if (!saved) {
    boxes_.Information(this, kMessageTitle,
                       "No key was saved: the box was empty.");
    return;
  }
  // Empty when the panel was opened from the menu, and calling an empty std::function throws.
  if (next) next();
}

void TMainForm::GButtonClick() {
  SaveKeyFrom(*google_panel_, google_key_file_, ui_->EditG->text());
}

void TMainForm::BbuttonClick() {
  SaveKeyFrom(*bing_panel_, bing_key_file_, ui_->EditB->text());
}

void TMainForm::About1Click() {
  const QString error = ShowAboutWindow(this, program_folder_);
  if (!error.isEmpty()) boxes_.Critical(this, kMessageTitle, error);
}

void TMainForm::HelpClick() {
  const QString path = QDir(program_folder_).filePath(kHelpFileName);
  // Checked separately so that the message can tell a missing manual from a missing viewer.
  if (!QFileInfo::exists(path)) {
    boxes_.Critical(this, kMessageTitle,
                    QString("Cannot open help file \"%1\": the file does not "
                            "exist.")
                        .arg(QDir::toNativeSeparators(path)));
    return;
  }
  // Calls OpenWithDesktop unless SetDocumentOpener has put another function in its place.
  if (!open_document_(path)) {
    boxes_.Critical(this, kMessageTitle,
                    QString("Cannot open help file \"%1\": no viewer for it "
                            "could be started.")
                        .arg(QDir::toNativeSeparators(path)));
  }
}

}  // namespace rideridu
