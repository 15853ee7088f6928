// The window as a desktop program: settings and keys in the user's folder,
// error boxes that name the file, the key panels' keys and follow-up, the
// About window, keyboard focus in the radio groups, the help, and a second
// start bringing the first window to the front.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalServer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/first_instance.h"
#include "app/folder_browser.h"
#include "tests/app/window_fixture.h"

using rideridu::testing::ReadFileAt;
using rideridu::testing::WindowFixture;

namespace {

// Gives the text of the newest box, or an empty string when none was shown. The empty case keeps
// back() off an empty container, and a later startsWith or contains then simply fails.
QString LastBoxText(const WindowFixture& fixture) {
  return fixture.boxes.shown.empty() ? QString()
                                     : fixture.boxes.shown.back().text;
}

}  // namespace

// Each private slot is run by Qt Test as a separate test and builds its own WindowFixture, so no
// folder, key or box list carries over from one test to the next.
class DesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void settingsAndKeysStayInTheUsersFolder() {
    WindowFixture fixture;
    fixture.WritePhoto("a.jpg", rideridu::testing::GeotaggedJpeg(48.85, 2.35));
    rideridu::MainWindow& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    // The panel is opened first, then filled and saved directly, which leaves out the mouse and
    // keyboard paths that later tests cover.
    window.EnterKey(window.google());
    fixture.Find<QLineEdit>("googleKeyEdit")->setText("K1");
    window.SaveKey(window.google());
    // The settings are written when the window closes, so the file checks below have to come after
    // this call. The two negative checks then show that nothing was put beside the program as
    // well.
    fixture.Close();
    QVERIFY(QFileInfo::exists(fixture.user_folder() + "/zoravi.ini"));
    QVERIFY(QFileInfo::exists(fixture.user_folder() + "/googleKey.txt"));
    QVERIFY(!QFileInfo::exists(fixture.program_folder() + "/zoravi.ini"));
    QVERIFY(!QFileInfo::exists(fixture.program_folder() + "/googleKey.txt"));
    // The marker icons are still looked for beside the program.
    QVERIFY(window.PinsUrlPrefix().contains(
        QDir(fixture.program_folder()).dirName()));
  }

  // No settings file is written before Open, so this shows the defaults. The checked buttons and
  // the values the window reports must both be style 0, or a command would use another style than
  // the one on screen.
  void firstStartShowsTheStylesACommandUses() {
    WindowFixture fixture;
    rideridu::MainWindow& window = fixture.Open();
    QVERIFY(fixture.Find<QRadioButton>("googleStyle0")->isChecked());
    QVERIFY(fixture.Find<QRadioButton>("bingStyle0")->isChecked());
    QCOMPARE(window.GoogleMapStyle(), 0);
    QCOMPARE(window.BingMapStyle(), 0);
    QVERIFY(fixture.boxes.shown.empty());
  }

  // Each failure the user can meet, with the file or folder it concerns: in
  // the listing for a clicked file, at the end of the box for a command.
  void errorsNameTheFile() {
    WindowFixture fixture;
    fixture.WritePhoto("gone.jpg", rideridu::testing::NoGpsJpeg());
    fixture.WritePhoto("a.jpg", rideridu::testing::GeotaggedJpeg(1, 2));
    // With a Google key in place, the map command further down goes on to write its page and meets
    // the missing folder. Without one it would stop at the key panel, as the Bing command does in
    // a later test.
    fixture.WriteUserFile("googleKey.txt", "K");
    rideridu::MainWindow& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());

    // The name ends in .jpg but the content is plain text, so the file gets into the list and
    // fails only when it is read. It is written after the folder was opened, hence the second
    // OpenFolder.
    fixture.WritePhoto("notes.jpg", "shopping list\n");
    window.browser().OpenFolder(fixture.photo_folder());
    auto* listing = fixture.Find<QListWidget>("listing");
    fixture.ClickFile("notes.jpg");
    QCOMPARE(listing->item(0)->text(),
             "Not a photo or video file this program reads: " +
                 fixture.photo_folder() + "/notes.jpg");

    // The folder is not reopened after the removal, so the click lands on an entry whose file no
    // longer exists.
    QVERIFY(QFile::remove(fixture.photo_folder() + "/gone.jpg"));
    fixture.ClickFile("gone.jpg");
    QCOMPARE(listing->item(0)->text(), QString("gone.jpg: File not found"));
    // Both failures so far came from clicked files and belong in the listing alone. A box at this
    // point would mean they were reported twice.
    QVERIFY(fixture.boxes.shown.empty());

    // A map into a folder that went away after it was listed.
    const QString photos = fixture.photo_folder();
    QVERIFY(QDir(photos).removeRecursively());
    QTest::mouseClick(fixture.Find<QPushButton>("createGooglePage"),
                      Qt::LeftButton);
    // The folder is gone, so the file may go elsewhere: the box names the
    // file and offers Save As.
    QVERIFY2(LastBoxText(fixture).startsWith("Folder not found: " + photos +
                                             "/GoogleSatelliteMap.htm"),
             qPrintable(LastBoxText(fixture)));
    // The same missing folder is met by a track export. Only the newest box is looked at, and the
    // different file name in it shows that this command raised a box of its own.
    fixture.Find<QAction>("saveGpxAction")->trigger();
    QVERIFY2(LastBoxText(fixture).startsWith("Folder not found: " + photos +
                                             "/Data.gpx"),
             qPrintable(LastBoxText(fixture) + " | " +
                        QString::number(fixture.boxes.shown.size())));

    // A key that cannot be saved, and settings that cannot be written.
    QVERIFY(QDir(fixture.user_folder()).mkdir("bingKey.txt"));
    // A folder standing where a file should be written makes the write fail whatever the user's
    // permissions are. Both are made after Open, so starting the window does not run into them.
    QVERIFY(QDir(fixture.user_folder()).mkdir("zoravi.ini"));
    window.EnterKey(window.bing());
    fixture.Find<QLineEdit>("bingKeyEdit")->setText("B");
    QTest::mouseClick(fixture.Find<QPushButton>("bingKeySave"), Qt::LeftButton);
    QVERIFY2(LastBoxText(fixture).endsWith(": " + fixture.user_folder() +
                                           "/bingKey.txt"),
             qPrintable(LastBoxText(fixture)));
    // A failed save leaves the panel open, unlike a successful one, so the key that was typed can
    // still be corrected or tried again.
    QVERIFY(fixture.Find<QWidget>("bingKeyPanel")->isVisible());
    // Closing is what tries to write zoravi.ini, so the box about the settings exists only after
    // this call.
    fixture.Close();
    QVERIFY(LastBoxText(fixture).endsWith(": " + fixture.user_folder() +
                                          "/zoravi.ini"));
    // Every box raised in this test reports a failure, so each must have been shown as critical.
    for (const auto& box : fixture.boxes.shown) QVERIFY(box.critical);
  }

  void keyPanelTakesTheKeysOfADialog() {
    WindowFixture fixture;
    rideridu::MainWindow& window = fixture.Open();
    window.activateWindow();
    // QApplication::focusWidget() gives a widget only while one of the program's windows is
    // active, so the focus check below would fail without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* panel = fixture.Find<QWidget>("googleKeyPanel");
    auto* edit = fixture.Find<QLineEdit>("googleKeyEdit");
    const QString key_file = fixture.user_folder() + "/googleKey.txt";

    // Esc and Cancel close without saving.
    window.EnterKey(window.google());
    // EnterKey itself must put the focus in the edit; nothing in the test does so.
    QCOMPARE(QApplication::focusWidget(), edit);
    // The text gives Esc something to throw away. The check that no key file exists comes after
    // both Esc and Cancel and so covers the two of them.
    QTest::keyClicks(edit, "typed");
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(!panel->isVisible());
    window.EnterKey(window.google());
    QTest::mouseClick(fixture.Find<QPushButton>("googleKeyCancel"),
                      Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QVERIFY(!QFileInfo::exists(key_file));
    QVERIFY(fixture.boxes.shown.empty());

    // An empty box says so.
    window.EnterKey(window.google());
    edit->clear();
    // Return is the main key and Key_Enter, used further down, is the one on the keypad. Between
    // them the two steps cover both ways to confirm.
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(!panel->isVisible());
    QCOMPARE(LastBoxText(fixture),
             QString("No key was saved: the box was empty."));
    QVERIFY(!QFileInfo::exists(key_file));

    // Enter saves.
    window.EnterKey(window.google());
    // The characters are typed into whatever the edit holds, and the file is compared whole. Text
    // left from an earlier opening, or a line end added on saving, would make the comparison fail.
    QTest::keyClicks(edit, "G-KEY");
    QTest::keyClick(edit, Qt::Key_Enter);
    QVERIFY(!panel->isVisible());
    QCOMPARE(ReadFileAt(key_file), std::string("G-KEY"));
  }

  void savingTheKeyRunsTheMapCommandThatAskedForIt() {
    WindowFixture fixture;
    fixture.WritePhoto("a.jpg", rideridu::testing::GeotaggedJpeg(48.85, 2.35));
    rideridu::MainWindow& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    // No Bing key was stored, so the command opens the panel and writes no page. It stays pending
    // until the key is saved.
    QTest::mouseClick(fixture.Find<QPushButton>("createBingPage"),
                      Qt::LeftButton);
    QVERIFY(fixture.Find<QWidget>("bingKeyPanel")->isVisible());
    QVERIFY(
        !QFileInfo::exists(fixture.photo_folder() + "/BingSatelliteMap.htm"));
    fixture.Find<QLineEdit>("bingKeyEdit")->setText("B-KEY");
    QTest::mouseClick(fixture.Find<QPushButton>("bingKeySave"), Qt::LeftButton);
    QVERIFY(!fixture.Find<QWidget>("bingKeyPanel")->isVisible());
    QVERIFY(ReadFileAt(fixture.photo_folder() + "/BingSatelliteMap.htm")
                .find("B-KEY") != std::string::npos);
    // One box for the whole sequence: the finished map is reported, while asking for the key and
    // saving it add none.
    QCOMPARE(fixture.boxes.shown.size(), size_t{1});
    QVERIFY(fixture.boxes.shown[0].text.contains("BingSatelliteMap.htm"));

    // Opened from the menu, a save runs nothing further.
    window.EnterKey(window.google());
    fixture.Find<QLineEdit>("googleKeyEdit")->setText("G-KEY");
    window.SaveKey(window.google());
    // No Google page may appear, and the box count must stay at 1. That count would also rise if
    // the Bing command were still pending and ran a second time.
    QVERIFY(
        !QFileInfo::exists(fixture.photo_folder() + "/GoogleSatelliteMap.htm"));
    QCOMPARE(fixture.boxes.shown.size(), size_t{1});
  }

  void aboutIsOneToolWindowThatClosesWithEscOrClose() {
    WindowFixture fixture;
    QFile::copy(QStringLiteral(RIDERIDU_STAGE_DIR) + "/icon.ico",
                fixture.program_folder() + "/icon.ico");
    rideridu::MainWindow& window = fixture.Open();
    window.ShowAbout();
    // The second call must reuse the first window. findChildren also returns hidden children, so a
    // spare copy that is not visible would be counted too.
    window.ShowAbout();
    const auto abouts = window.findChildren<QWidget*>("AboutWindow");
    QCOMPARE(abouts.size(), 1);
    QWidget* about = abouts.front();
    QCOMPARE(about->windowType(), Qt::Tool);
    QCOMPARE(about->parentWidget(), &window);
    QVERIFY(QTest::qWaitForWindowActive(about));
    QTest::keyClick(about, Qt::Key_Escape);
    QVERIFY(!about->isVisible());
    // The pointer taken before Esc is used again here, so closing must only hide the window. If
    // closing deleted it, this pointer would dangle and the check below would read freed memory.
    window.ShowAbout();
    QVERIFY(about->isVisible());
    QTest::mouseClick(about->findChild<QPushButton*>("AboutClose"),
                      Qt::LeftButton);
    QVERIFY(!about->isVisible());
    QVERIFY(fixture.boxes.shown.empty());
  }

  void tabLandsOnTheCheckedMarkerAndArrowsSelect() {
    WindowFixture fixture;
    // The settings file is read on opening, so it has to be written first. Its first line is the
    // folder and its fourth, 9, is the marker that must come up checked.
    fixture.WriteUserFile("zoravi.ini", fixture.photo_folder().toStdString() +
                                            "\r\n2\r\n1\r\n9\r\n");
    rideridu::MainWindow& window = fixture.Open();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* marker9 = fixture.Find<QRadioButton>("marker9");
    QVERIFY(marker9->isChecked());

    // Tab from the button before the group lands on the checked one.
    fixture.Find<QRadioButton>("googleStyle2")->setFocus();
    QWidget* reached = nullptr;
    // Presses Tab at most ten times and stops at the first widget whose name starts with "marker".
    // Any other stop resets reached to null, so the loop goes on. Landing on an unchecked marker
    // also ends the loop, and the comparison after it then fails.
    for (int i = 0; i < 10 && !qobject_cast<QRadioButton*>(reached); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      reached = QApplication::focusWidget();
      if (reached && reached->objectName().startsWith("marker")) break;
      reached = nullptr;
    }
    QCOMPARE(QApplication::focusWidget(), marker9);

    // The focused button shows it: its background is painted highlighted.
    const QColor highlight = marker9->palette().color(QPalette::Highlight);
    // Allows a difference of up to 11 in each colour channel. With a highlight red of 48, values
    // from 37 to 59 pass. The colour comes from the button's own palette, so the test does not
    // depend on one theme.
    const auto near_highlight = [&](const QColor& colour) {
      return std::abs(colour.red() - highlight.red()) < 12 &&
             std::abs(colour.green() - highlight.green()) < 12 &&
             std::abs(colour.blue() - highlight.blue()) < 12;
    };
    QVERIFY(near_highlight(marker9->grab().toImage().pixelColor(1, 1)));
    // The unfocused neighbour is the counter-check: without it, a group painted in the highlight
    // colour throughout would pass.
    QVERIFY(!near_highlight(
        fixture.Find<QRadioButton>("marker8")->grab().toImage().pixelColor(1,
                                                                           1)));

    // Arrows move the check as in the style groups, and Tab then comes back
    // to the newly checked button.
    QTest::keyClick(marker9, Qt::Key_Left);
    auto* marker8 = fixture.Find<QRadioButton>("marker8");
    QCOMPARE(QApplication::focusWidget(), marker8);
    QVERIFY(marker8->isChecked());
    // The reported type must follow the arrow key from 9 to 8, since a check that moved only on
    // screen would leave the window with the old marker.
    QCOMPARE(window.MarkerType(), 8);
    // The button that lost the check also leaves the Tab order. If it stayed in, Tab could stop on
    // an unchecked marker.
    QCOMPARE(marker9->focusPolicy() & Qt::TabFocus, 0);
  }

  // Every control that Tab reaches looks different with the focus.
  void everyControlShowsItsFocus() {
    WindowFixture fixture;
    fixture.WritePhoto("a.jpg", rideridu::testing::NoGpsJpeg());
    rideridu::MainWindow& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    fixture.ClickFile("a.jpg");
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Holds the focus while each control is pictured without it. It cannot serve as its own
    // resting place, so the loop leaves it out.
    QWidget* parking = fixture.Find<QWidget>("saveGpxButton");
    // As after a Tab: styles draw focus marks once the keyboard was used.
    window.setAttribute(Qt::WA_KeyboardFocusChange);
    int checked = 0;
    QStringList unmarked;
    for (QWidget* control : window.findChildren<QWidget*>()) {
      // Skips what Tab cannot reach, and also controls with a focus proxy: these pass the focus to
      // another widget, so their own picture need not change.
      if (!control->isVisible() || !control->isEnabled() ||
          !(control->focusPolicy() & Qt::TabFocus) || control == parking ||
          control->focusProxy() != nullptr) {
        continue;
      }
      parking->setFocus();
      const QImage without = control->grab().toImage();
      control->setFocus(Qt::TabFocusReason);
      // Lets pending repaints and state changes run before the second picture is taken; otherwise
      // it could still show the unfocused look.
      QCoreApplication::processEvents();
      const QImage with = control->grab().toImage();
      // Names are collected instead of failing at once, so a single run reports every control that
      // shows no focus.
      if (with == without) unmarked << control->objectName();
      ++checked;
    }
    QVERIFY2(unmarked.isEmpty(),
             qPrintable("no focus shown by " + unmarked.join(", ")));
    // Guards against an empty pass: if the filter above skipped nearly everything, the list of
    // unmarked controls would be empty as well.
    QVERIFY(checked >= 10);
  }

  void movingThroughALongListingScrollsItIntoView() {
    WindowFixture fixture;
    fixture.Open();
    auto* list = fixture.Find<QListWidget>("listing");
    auto* box = fixture.Find<QScrollArea>("listingScroll");
    for (int i = 0; i < 60; ++i) list->addItem(QString("Line %1").arg(i));
    // As a read of a long listing leaves the list: as tall as its lines.
    list->resize(list->width(), 60 * 19 + 4);
    // The list is 60 * 19 + 4 = 1144 pixels high and its container 1148. All lines fit in the
    // list, so its own scrolling has nothing to do and the surrounding scroll area must move.
    box->widget()->resize(box->widget()->width(), 60 * 19 + 8);
    QCOMPARE(box->verticalScrollBar()->value(), 0);
    list->setCurrentRow(59);
    const QRect line = list->visualItemRect(list->item(59));
    const int top = list->mapTo(box->widget(), line.topLeft()).y();
    QVERIFY(top >= box->verticalScrollBar()->value());
    QVERIFY(top + line.height() <=
            box->verticalScrollBar()->value() + box->viewport()->height());
  }

  void helpOpensTheManualBesideTheProgramOrNamesIt() {
    WindowFixture fixture;
    rideridu::MainWindow& window = fixture.Open();
    QStringList opened;
    // Replaces the real opener, so no viewer starts, and records the path. Returning true reports
    // that the document was opened.
    window.SetDocumentOpener([&](const QString& path) {
      opened << path;
      return true;
    });
    const QString manual = fixture.program_folder() + "/help/index.html";
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    // The manual does not exist yet, so the opener must not be called at all; the box gives the
    // path where it was expected.
    QVERIFY(opened.isEmpty());
    QVERIFY(LastBoxText(fixture).contains(manual));

    QVERIFY(QDir(fixture.program_folder()).mkdir("help"));
    fixture.WriteProgramFile("help/index.html", "<html></html>");
    QTest::keyClick(&window, Qt::Key_F1);
    QCOMPARE(opened, QStringList{manual});
    // An opener that returns false stands for a system that cannot show the file, although the
    // manual now exists.
    window.SetDocumentOpener([](const QString&) { return false; });
    window.ShowHelp();
    // The first box came from the missing manual and the second from the failed opener. The
    // successful opening in between must add none.
    QCOMPARE(fixture.boxes.shown.size(), size_t{2});
    QVERIFY(LastBoxText(fixture).contains(manual));
  }

  // Every menu entry has a mnemonic unique in its menu, the commands have
  // their shortcuts (shown in the menus), F10 reaches the menu bar, and the
  // controls outside the menus are Tab stops.
  void theKeyboardReachesEveryCommand() {
    WindowFixture fixture;
    rideridu::MainWindow& window = fixture.Open();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* bar = fixture.Find<QMenuBar>("menuBar");
    QStringList wrong;
    // A std::function, since the lambda calls itself for submenus and a lambda held in an auto
    // variable cannot name itself in its own initialiser.
    std::function<void(const QList<QAction*>&, const QString&)> walk =
        [&](const QList<QAction*>& actions, const QString& where) {
          // A fresh set for each menu, so the same letter may be used again in another menu or
          // submenu.
          QSet<QChar> keys;
          for (QAction* action : actions) {
            if (action->isSeparator() || !action->isEnabled()) continue;
            const QString text = action->text();
            // Finds the ampersand that marks the mnemonic. For "&File" the position is 0 and the
            // letter after it is stored as f; lower case makes "&S" and "&s" count as the same
            // key.
            const qsizetype amp = text.indexOf(QRegularExpression("&[^&]"));
            if (amp < 0) {
              wrong << where + " > " + text + ": no mnemonic";
            } else if (keys.contains(text[amp + 1].toLower())) {
              wrong << where + " > " + text + ": mnemonic used twice";
            } else {
              keys.insert(text[amp + 1].toLower());
            }
            if (action->menu() != nullptr) {
              // A menu may fill itself when it is about to open. Sending the signal by hand gives
              // it that chance, so the walk sees the entries a user would see.
              emit action->menu()->aboutToShow();
              walk(action->menu()->actions(), where + " > " + text);
            }
          }
        };
    // The summary menu's caption is the photograph's summary after a read;
    // its entries keep their mnemonics.
    walk(bar->actions(), "menu bar");
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));

    const struct {
      const char* action;
      const char* keys;
    } shortcuts[] = {
        {"openFolderAction", "Ctrl+O"},
        {"quitAction", "Ctrl+Q"},
        {"refreshAction", "F5"},
        {"helpAction", "F1"},
        {"createGooglePageAction", "Ctrl+G"},
        {"createBingPageAction", "Ctrl+B"},
        {"createOpenMapAction", "Ctrl+M"},
        {"saveGpxAction", "Ctrl+S"},
        {"saveKmlAction", "Ctrl+K"},
        {"saveGeoJsonAction", "Ctrl+J"},
        {"saveAsGpxAction", "Ctrl+Shift+S"},
    };
    for (const auto& [name, keys] : shortcuts) {
      auto* action = fixture.Find<QAction>(name);
      QVERIFY2(action != nullptr, name);
      QCOMPARE(action->shortcut(), QKeySequence(keys));
      // A shortcut shows in a menu if the action asks for it or if the application does not hide
      // shortcuts there in general; either is enough.
      QVERIFY(action->isShortcutVisibleInContextMenu() ||
              !QCoreApplication::testAttribute(
                  Qt::AA_DontShowShortcutsInContextMenus));
    }
    // The keys reach the commands: Ctrl+M writes the Open map, F1 the help.
    window.browser().OpenFolder(fixture.photo_folder());
    fixture.WritePhoto("a.jpg", rideridu::testing::GeotaggedJpeg(1, 2));
    // The photograph was written after the folder was opened, so the folder has to be read again
    // before the map command can use it.
    window.browser().Reread();
    QStringList opened;
    window.SetDocumentOpener([&](const QString& path) {
      opened << path;
      return true;
    });
    QTest::keySequence(&window, QKeySequence("Ctrl+M"));
    QVERIFY(QFileInfo::exists(fixture.photo_folder() + "/OpenMap.htm"));
    QTest::keySequence(&window, QKeySequence("F1"));
    // One box reports the map and one the help. This test creates no manual, so F1 ends in a box
    // and not in the opener.
    QCOMPARE(fixture.boxes.shown.size(), size_t{2});

    QTest::keyClick(&window, Qt::Key_F10);
    QCOMPARE(bar->activeAction(),
             fixture.Find<QMenu>("fileMenu")->menuAction());
    QTest::keyClick(bar, Qt::Key_Escape);

    // The buttons and boxes outside the menus are Tab stops.
    for (const char* name :
         {"createGooglePage", "createBingPage", "includeSubfolders", "pathOff",
          "fileList", "folderList", "driveBox", "listing"}) {
      auto* control = fixture.Find<QWidget>(name);
      // Tests the single TabFocus bit, so the wider policies that include it, such as StrongFocus
      // and WheelFocus, pass too.
      QVERIFY2(control->focusPolicy() & Qt::TabFocus, name);
    }
  }

  void aSecondStartBringsTheWindowBack() {
    WindowFixture fixture;
    rideridu::MainWindow& window = fixture.Open();
    // A socket in a temporary folder keeps the test apart from a copy of the program that may be
    // running for the same user.
    QTemporaryDir sockets;
    const QString name = sockets.path() + "/first.socket";
    rideridu::FirstInstanceListener listener(&window);
    QVERIFY(listener.Listen(name));
    // Only the owner may connect.
    QVERIFY((QFileInfo(name).permissions() &
             (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup |
              QFile::WriteGroup)) == QFile::Permissions());
    window.showMinimized();
    QTRY_VERIFY(window.isMinimized());
    bool knocked = false;
    // The knock waits for its write, so it runs while this thread's loop
    // serves the listener.
    QThread* knocker = QThread::create(
        [&] { knocked = rideridu::KnockOnFirstInstance(name, 5000); });
    knocker->start();
    // QTRY_VERIFY keeps the event loop turning while it waits, which lets the listener answer. A
    // blocking wait on the thread would stop the listener and the knock could not complete. It
    // also makes sure that the thread has ended before it is deleted and before knocked is read
    // here.
    QTRY_VERIFY(knocker->isFinished());
    delete knocker;
    QVERIFY(knocked);
    QTRY_VERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
    QTRY_VERIFY(window.isActiveWindow());
    // With no listener under that name the knock must return false, which is how a start learns
    // that it is the first.
    QVERIFY(!rideridu::KnockOnFirstInstance(sockets.path() + "/nobody", 100));

    // A later start given a folder or photograph hands it over.
    QString asked;
    connect(&listener, &rideridu::FirstInstanceListener::OpenRequested,
            [&](const QString& path) { asked = path; });
    // The spaces and the ampersand check that the path arrives unchanged. The test does not create
    // this file, because only the handing over is examined.
    const QString path = fixture.photo_folder() + "/Holiday 2023/a b&c.jpg";
    QThread* opener = QThread::create(
        [&] { knocked = rideridu::KnockOnFirstInstance(name, 5000, path); });
    opener->start();
    QTRY_VERIFY(opener->isFinished());
    delete opener;
    QVERIFY(knocked);
    // Waits because the path reaches the listener through this thread's event loop, possibly after
    // the knocking thread has already ended.
    QTRY_COMPARE(asked, path);
  }
};

// Supplies a main that creates the QApplication the widgets need and then runs the slots. The moc
// file is included below it because a class with Q_OBJECT defined in a source file needs its
// generated code after the definition.
QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
