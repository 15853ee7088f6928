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
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/first_instance.h"
#include "app/folder_browser.h"
#include "tests/app/window_fixture.h"

using rideridu::testing::ReadFileAt;
using rideridu::testing::WindowFixture;

namespace {

QString LastBoxText(const WindowFixture& fixture) {
  return fixture.boxes.shown.empty() ? QString()
                                     : fixture.boxes.shown.back().text;
}

}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void settingsAndKeysStayInTheUsersFolder() {
    WindowFixture fixture;
    fixture.WritePhoto("a.jpg", rideridu::testing::GeotaggedJpeg(48.85, 2.35));
    rideridu::TMainForm& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    window.GoogleMap1Click();
    fixture.Find<QLineEdit>("EditG")->setText("K1");
    window.GButtonClick();
    fixture.Close();
    QVERIFY(QFileInfo::exists(fixture.user_folder() + "/zoravi.ini"));
    QVERIFY(QFileInfo::exists(fixture.user_folder() + "/googleKey.txt"));
    QVERIFY(!QFileInfo::exists(fixture.program_folder() + "/zoravi.ini"));
    QVERIFY(!QFileInfo::exists(fixture.program_folder() + "/googleKey.txt"));
    // The marker icons are still looked for beside the program.
    QVERIFY(window.PinsUrlPrefix().contains(
        QDir(fixture.program_folder()).dirName()));
  }

  void firstStartShowsTheStylesACommandUses() {
    WindowFixture fixture;
    rideridu::TMainForm& window = fixture.Open();
    QVERIFY(fixture.Find<QRadioButton>("GoogleItem0")->isChecked());
    QVERIFY(fixture.Find<QRadioButton>("BingItem0")->isChecked());
    QCOMPARE(window.GoogleMapStyle(), 0);
    QCOMPARE(window.BingMapStyle(), 0);
    QVERIFY(fixture.boxes.shown.empty());
  }

  // Each failure the user can meet, with the file or folder it concerns at
  // the end of the box.
  void errorBoxesNameTheFile() {
    WindowFixture fixture;
    fixture.WritePhoto("gone.jpg", rideridu::testing::NoGpsJpeg());
    fixture.WritePhoto("a.jpg", rideridu::testing::GeotaggedJpeg(1, 2));
    fixture.WriteUserFile("googleKey.txt", "K");
    rideridu::TMainForm& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());

    fixture.WritePhoto("notes.jpg", "shopping list\n");
    window.browser().OpenFolder(fixture.photo_folder());
    fixture.ClickFile("notes.jpg");
    QCOMPARE(LastBoxText(fixture),
             "Not a JPEG file: " + fixture.photo_folder() + "/notes.jpg");

    QVERIFY(QFile::remove(fixture.photo_folder() + "/gone.jpg"));
    fixture.ClickFile("gone.jpg");
    QCOMPARE(LastBoxText(fixture),
             "File not found: " + fixture.photo_folder() + "/gone.jpg");

    // A map into a folder that went away after it was listed.
    const QString photos = fixture.photo_folder();
    QVERIFY(QDir(photos).removeRecursively());
    QTest::mouseClick(fixture.Find<QPushButton>("Gcreate"), Qt::LeftButton);
    QVERIFY2(LastBoxText(fixture).endsWith(": " + photos +
                                           "/GoogleSatelliteMap.htm"),
             qPrintable(LastBoxText(fixture)));
    fixture.Find<QAction>("SaveGPXData1")->trigger();
    QVERIFY(LastBoxText(fixture).endsWith(": " + photos + "/Data.gpx"));

    // A key that cannot be saved, and settings that cannot be written.
    QVERIFY(QDir(fixture.user_folder()).mkdir("bingKey.txt"));
    QVERIFY(QDir(fixture.user_folder()).mkdir("zoravi.ini"));
    window.BingMap1Click();
    fixture.Find<QLineEdit>("EditB")->setText("B");
    QTest::mouseClick(fixture.Find<QPushButton>("Bbutton"), Qt::LeftButton);
    QVERIFY2(LastBoxText(fixture).endsWith(": " + fixture.user_folder() +
                                           "/bingKey.txt"),
             qPrintable(LastBoxText(fixture)));
    QVERIFY(fixture.Find<QWidget>("BingPanel")->isVisible());
    fixture.Close();
    QVERIFY(LastBoxText(fixture).endsWith(": " + fixture.user_folder() +
                                          "/zoravi.ini"));
    for (const auto& box : fixture.boxes.shown) QVERIFY(box.critical);
  }

  void keyPanelTakesTheKeysOfADialog() {
    WindowFixture fixture;
    rideridu::TMainForm& window = fixture.Open();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* panel = fixture.Find<QWidget>("GooglePanel");
    auto* edit = fixture.Find<QLineEdit>("EditG");
    const QString key_file = fixture.user_folder() + "/googleKey.txt";

    // Esc and Cancel close without saving.
    window.GoogleMap1Click();
    QCOMPARE(QApplication::focusWidget(), edit);
    QTest::keyClicks(edit, "typed");
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(!panel->isVisible());
    window.GoogleMap1Click();
    QTest::mouseClick(fixture.Find<QPushButton>("GCancel"), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QVERIFY(!QFileInfo::exists(key_file));
    QVERIFY(fixture.boxes.shown.empty());

    // An empty box says so.
    window.GoogleMap1Click();
    edit->clear();
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(!panel->isVisible());
    QCOMPARE(LastBoxText(fixture),
             QString("No key was saved: the box was empty."));
    QVERIFY(!QFileInfo::exists(key_file));

    // Enter saves.
    window.GoogleMap1Click();
    QTest::keyClicks(edit, "G-KEY");
    QTest::keyClick(edit, Qt::Key_Enter);
    QVERIFY(!panel->isVisible());
    QCOMPARE(ReadFileAt(key_file), std::string("G-KEY"));
  }

  void savingTheKeyRunsTheMapCommandThatAskedForIt() {
    WindowFixture fixture;
    fixture.WritePhoto("a.jpg", rideridu::testing::GeotaggedJpeg(48.85, 2.35));
    rideridu::TMainForm& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    QTest::mouseClick(fixture.Find<QPushButton>("Bcreate"), Qt::LeftButton);
    QVERIFY(fixture.Find<QWidget>("BingPanel")->isVisible());
    QVERIFY(
        !QFileInfo::exists(fixture.photo_folder() + "/BingSatelliteMap.htm"));
    fixture.Find<QLineEdit>("EditB")->setText("B-KEY");
    QTest::mouseClick(fixture.Find<QPushButton>("Bbutton"), Qt::LeftButton);
    QVERIFY(!fixture.Find<QWidget>("BingPanel")->isVisible());
    QVERIFY(ReadFileAt(fixture.photo_folder() + "/BingSatelliteMap.htm")
                .find("B-KEY") != std::string::npos);
    QCOMPARE(fixture.boxes.shown.size(), size_t{1});
    QVERIFY(fixture.boxes.shown[0].text.contains("BingSatelliteMap.htm"));

    // Opened from the menu, a save runs nothing further.
    window.GoogleMap1Click();
    fixture.Find<QLineEdit>("EditG")->setText("G-KEY");
    window.GButtonClick();
    QVERIFY(
        !QFileInfo::exists(fixture.photo_folder() + "/GoogleSatelliteMap.htm"));
    QCOMPARE(fixture.boxes.shown.size(), size_t{1});
  }

  void aboutIsOneToolWindowThatClosesWithEscOrClose() {
    WindowFixture fixture;
    QFile::copy(QStringLiteral(RIDERIDU_STAGE_DIR) + "/icon.ico",
                fixture.program_folder() + "/icon.ico");
    rideridu::TMainForm& window = fixture.Open();
    window.About1Click();
    window.About1Click();
    const auto abouts = window.findChildren<QWidget*>("AboutWindow");
    QCOMPARE(abouts.size(), 1);
    QWidget* about = abouts.front();
    QCOMPARE(about->windowType(), Qt::Tool);
    QCOMPARE(about->parentWidget(), &window);
    QVERIFY(QTest::qWaitForWindowActive(about));
    QTest::keyClick(about, Qt::Key_Escape);
    QVERIFY(!about->isVisible());
    window.About1Click();
    QVERIFY(about->isVisible());
    QTest::mouseClick(about->findChild<QPushButton*>("AboutClose"),
                      Qt::LeftButton);
    QVERIFY(!about->isVisible());
    QVERIFY(fixture.boxes.shown.empty());
  }

  void tabLandsOnTheCheckedMarkerAndArrowsSelect() {
    WindowFixture fixture;
    fixture.WriteUserFile("zoravi.ini", fixture.photo_folder().toStdString() +
                                            "\r\n2\r\n1\r\n9\r\n");
    rideridu::TMainForm& window = fixture.Open();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* rb9 = fixture.Find<QRadioButton>("RB9");
    QVERIFY(rb9->isChecked());

    // Tab from the button before the group lands on the checked one.
    fixture.Find<QRadioButton>("GoogleItem2")->setFocus();
    QWidget* reached = nullptr;
    for (int i = 0; i < 10 && !qobject_cast<QRadioButton*>(reached); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      reached = QApplication::focusWidget();
      if (reached && reached->objectName().startsWith("RB")) break;
      reached = nullptr;
    }
    QCOMPARE(QApplication::focusWidget(), rb9);

    // The focused button shows it: its background is painted highlighted.
    const QColor highlight = rb9->palette().color(QPalette::Highlight);
    QCOMPARE(rb9->grab().toImage().pixelColor(1, 1), highlight);
    QVERIFY(fixture.Find<QRadioButton>("RB8")->grab().toImage().pixelColor(
                1, 1) != highlight);

    // Arrows move the check as in the style groups, and Tab then comes back
    // to the newly checked button.
    QTest::keyClick(rb9, Qt::Key_Left);
    auto* rb8 = fixture.Find<QRadioButton>("RB8");
    QCOMPARE(QApplication::focusWidget(), rb8);
    QVERIFY(rb8->isChecked());
    QCOMPARE(window.MarkerType(), 8);
    QCOMPARE(rb9->focusPolicy() & Qt::TabFocus, 0);
  }

  // Every control that Tab reaches looks different with the focus.
  void everyControlShowsItsFocus() {
    WindowFixture fixture;
    fixture.WritePhoto("a.jpg", rideridu::testing::NoGpsJpeg());
    rideridu::TMainForm& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    fixture.ClickFile("a.jpg");
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget* parking = fixture.Find<QWidget>("GPX");
    // As after a Tab: styles draw focus marks once the keyboard was used.
    window.setAttribute(Qt::WA_KeyboardFocusChange);
    int checked = 0;
    QStringList unmarked;
    for (QWidget* control : window.findChildren<QWidget*>()) {
      if (!control->isVisible() || !control->isEnabled() ||
          !(control->focusPolicy() & Qt::TabFocus) || control == parking ||
          control->focusProxy() != nullptr) {
        continue;
      }
      parking->setFocus();
      const QImage without = control->grab().toImage();
      control->setFocus(Qt::TabFocusReason);
      QCoreApplication::processEvents();
      const QImage with = control->grab().toImage();
      if (with == without) unmarked << control->objectName();
      ++checked;
    }
    QVERIFY2(unmarked.isEmpty(),
             qPrintable("no focus shown by " + unmarked.join(", ")));
    QVERIFY(checked >= 10);
  }

  void movingThroughALongListingScrollsItIntoView() {
    WindowFixture fixture;
    fixture.Open();
    auto* list = fixture.Find<QListWidget>("ExifList");
    auto* box = fixture.Find<QScrollArea>("ScrollBox2");
    for (int i = 0; i < 60; ++i) list->addItem(QString("Line %1").arg(i));
    // As a read of a long listing leaves the list: as tall as its lines.
    list->resize(list->width(), 60 * 19 + 4);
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
    rideridu::TMainForm& window = fixture.Open();
    QStringList opened;
    window.SetDocumentOpener([&](const QString& path) {
      opened << path;
      return true;
    });
    const QString manual = fixture.program_folder() + "/help/index.html";
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    QVERIFY(opened.isEmpty());
    QVERIFY(LastBoxText(fixture).contains(manual));

    QVERIFY(QDir(fixture.program_folder()).mkdir("help"));
    fixture.WriteProgramFile("help/index.html", "<html></html>");
    QTest::keyClick(&window, Qt::Key_F1);
    QCOMPARE(opened, QStringList{manual});
    window.SetDocumentOpener([](const QString&) { return false; });
    window.HelpClick();
    QCOMPARE(fixture.boxes.shown.size(), size_t{2});
    QVERIFY(LastBoxText(fixture).contains(manual));
  }

  void aSecondStartBringsTheWindowBack() {
    WindowFixture fixture;
    rideridu::TMainForm& window = fixture.Open();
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
    QTRY_VERIFY(knocker->isFinished());
    delete knocker;
    QVERIFY(knocked);
    QTRY_VERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
    QTRY_VERIFY(window.isActiveWindow());
    QVERIFY(!rideridu::KnockOnFirstInstance(sockets.path() + "/nobody", 100));
  }
};

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
