// The window's commands offscreen: the settings file and its edge cases, the
// map and GPX commands with their messages, the key panels, the progress
// dialog's Cancel and the About window.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/folder_browser.h"
#include "exif/photo_reader.h"
#include "tests/app/window_fixture.h"

using rideridu::testing::ReadFileAt;
using rideridu::testing::WindowFixture;

namespace {

// Drives the main window through its widgets and commands and checks what comes out: the settings
// and key files, the pages and GPX data in the photo folder, and the messages recorded in
// fixture.boxes.shown. Each test has its own WindowFixture and puts settings and key files in
// place before it opens the window. The recorded messages add up during a test, so the expected
// count rises with each one. CheckedIndex reduces a group of numbered radio buttons to the index
// of the checked one, or -1 when none is checked.
int CheckedIndex(WindowFixture& fixture, const char* prefix, int count) {
  for (int i = 0; i < count; ++i) {
    const QString name = QString("%1%2").arg(prefix).arg(i);
    if (fixture.Find<QRadioButton>(qPrintable(name))->isChecked()) return i;
  }
  return -1;
}

// A photo folder of three photographs, the middle one without a position.
void WriteThreePhotos(WindowFixture& fixture) {
  // The names sort as a, b, c, so c.jpg is the last photograph read, which the check of the
  // listing relies on, and the messages count 2 of 3 positions.
  fixture.WritePhoto("a.jpg", rideridu::testing::GeotaggedJpeg(48.85, 2.35));
  fixture.WritePhoto("b.jpg", rideridu::testing::NoGpsJpeg());
  fixture.WritePhoto("c.jpg", rideridu::testing::GeotaggedJpeg(-33.9, 151.2));
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data runs first and fills a
// table, and the slot of the same name without the ending then runs once for each row, fetching
// the columns by name. A failed QVERIFY or QCOMPARE returns from the function it stands in, so
// later steps of that row are not run.
class CommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void settingsFileIsReadAppliedAndWrittenBack_data() {
    QTest::addColumn<QString>("numbers");  // lines 2 to 4; "@" = no folder
    QTest::addColumn<bool>("folder_exists");
    QTest::addColumn<int>("google_item");
    QTest::addColumn<int>("bing_item");
    QTest::addColumn<int>("marker_button");
    QTest::addColumn<int>("marker_type");
    QTest::addColumn<QString>("written");  // lines 2 to 4 after the load
    QTest::addColumn<bool>("error");

    // The numbers are the Google style, the Bing style and the marker type, in that order. Here 2,
    // 1 and 10 check googleStyle2, bingStyle1 and marker10 and are written back unchanged.
    QTest::newRow("stored choices")
        << "2\r\n1\r\n10\r\n"
        << true << 2 << 1 << 10 << 10 << "2\r\n1\r\n10\r\n"
        << false;
    // When the stored folder does not exist, the numbers are dropped with it: 2, 1 and 10 become
    // 0, 0 and 0, both in the window and in the file.
    QTest::newRow("folder gone")
        << "2\r\n1\r\n10\r\n"
        << false << 0 << 0 << 0 << 0 << "0\r\n0\r\n0\r\n"
        << false;
    QTest::newRow("only the folder line")
        << "" << true << 0 << 0 << 0 << 0 << "0\r\n0\r\n0\r\n"
        << false;
    // A style that is too high becomes the last one. With five Google styles 9 turns into 4, with
    // four Bing styles 7 turns into 3, and the corrected values are what the file holds
    // afterwards.
    QTest::newRow("styles past the last item")
        << "9\r\n7\r\n3\r\n"
        << true << 4 << 3 << 3 << 3 << "4\r\n3\r\n3\r\n"
        << false;
    // Unlike a style that is too high, a negative one is not moved into range. No button is
    // checked, so CheckedIndex gives -1, and -1 is also what the file keeps.
    QTest::newRow("negative style selects none")
        << "-1\r\n-1\r\n0\r\n"
        << true << -1 << -1 << 0 << 0 << "-1\r\n-1\r\n0\r\n"
        << false;
    // The test looks at marker0 to marker11, so type 12 has no button of its own there. The first
    // button is checked instead, while MarkerType and the file still say 12.
    QTest::newRow("marker type 12")
        << "0\r\n0\r\n12\r\n"
        << true << 0 << 0 << 0 << 12 << "0\r\n0\r\n12\r\n"
        << false;
    // Blanks before a number, text behind it and empty lines are passed over, and a bare line feed
    // ends a line too. The values read are 3, 2 and 4, written back one to a line with \r\n.
    QTest::newRow("blanks and line ends")
        << "  3 x\n\n 2\n4" << true << 3 << 2 << 4 << 4 << "3\r\n2\r\n4\r\n"
        << false;
    // One bad number discards the others as well: the valid 1 and 5 are not applied. The written
    // column stays null because the file is expected to keep its stored text.
    QTest::newRow("a word for a number")
        << "two\r\n1\r\n5\r\n"
        << true << 0 << 0 << 0 << 0 << QString() << true;
  }

  void settingsFileIsReadAppliedAndWrittenBack() {
    QFETCH(QString, numbers);
    QFETCH(bool, folder_exists);
    QFETCH(int, google_item);
    QFETCH(int, bing_item);
    QFETCH(int, marker_button);
    QFETCH(int, marker_type);
    QFETCH(QString, written);
    QFETCH(bool, error);

    WindowFixture fixture;
    const QString folder = folder_exists ? fixture.photo_folder()
                                         : fixture.photo_folder() + "/gone";
    // The folder line always comes first and ends with \r\n, so an empty `numbers` gives a file
    // that stops right after the folder.
    const std::string stored =
        folder.toStdString() + "\r\n" + numbers.toStdString();
    fixture.WriteUserFile("zoravi.ini", stored);
    rideridu::MainWindow& window = fixture.Open();

    // The folder line counts even when a number is bad: the row with the word has an existing
    // folder, and that folder is still opened.
    QCOMPARE(window.browser().Folder(),
             folder_exists ? fixture.photo_folder() : fixture.program_folder());
    QCOMPARE(CheckedIndex(fixture, "googleStyle", 5), google_item);
    QCOMPARE(CheckedIndex(fixture, "bingStyle", 4), bing_item);
    QCOMPARE(CheckedIndex(fixture, "marker", 12), marker_button);
    QCOMPARE(window.MarkerType(), marker_type);
    if (error) {
      QCOMPARE(fixture.boxes.shown.size(), size_t{1});
      // The error names the file and the number's line.
      QVERIFY2(
          fixture.boxes.shown[0].text.startsWith("Invalid numeric input: ") &&
              fixture.boxes.shown[0].text.contains("zoravi.ini, line "),
          qPrintable(fixture.boxes.shown[0].text));
      // A file that could not be parsed is left byte for byte as it was, so the user's folder and
      // the readable numbers are not replaced by defaults.
      QCOMPARE(fixture.ReadUserFile("zoravi.ini"), stored);
    } else {
      QVERIFY(fixture.boxes.shown.empty());
      // The first line is expected as it was stored, even in the row where that folder is gone and
      // the window shows the program folder instead.
      QCOMPARE(fixture.ReadUserFile("zoravi.ini"),
               folder.toStdString() + "\r\n" + written.toStdString());
    }
    QCOMPARE(window.windowTitle(), QString("Rideridu - Version 2.06"));
  }

  void choicesSurviveARestart() {
    WindowFixture fixture;
    fixture.WritePhoto("a.jpg", rideridu::testing::NoGpsJpeg());
    {
      rideridu::MainWindow& window = fixture.Open();
      window.browser().OpenFolder(fixture.photo_folder());
      fixture.ClickFile("a.jpg");
      QTest::mouseClick(fixture.Find<QRadioButton>("marker10"), Qt::LeftButton);
      QTest::mouseClick(fixture.Find<QRadioButton>("googleStyle2"),
                        Qt::LeftButton);
      QTest::mouseClick(fixture.Find<QRadioButton>("bingStyle3"),
                        Qt::LeftButton);
      fixture.Close();
    }
    // The numbers stand in the file's fixed order, Google style, Bing style, marker, and not in
    // the order of the clicks above, where the marker came first.
    QCOMPARE(fixture.ReadUserFile("zoravi.ini"),
             fixture.photo_folder().toStdString() + "\r\n2\r\n3\r\n10\r\n");
    // Opening again on the same fixture keeps its user folder, so this window reads what the first
    // one left. The block above ends the first window's reference, so it cannot be used by mistake
    // after the second Open.
    rideridu::MainWindow& window = fixture.Open();
    QVERIFY(fixture.Find<QRadioButton>("marker10")->isChecked());
    QCOMPARE(window.GoogleMapStyle(), 2);
    QCOMPARE(window.BingMapStyle(), 3);
    QCOMPARE(window.browser().Folder(), fixture.photo_folder());
  }

  void unwritableSettingsAreReportedAndTheWindowStillCloses() {
    WindowFixture fixture;
    // A folder where the file should be: it can be neither read nor replaced.
    QVERIFY(QDir(fixture.user_folder()).mkdir("zoravi.ini"));
    rideridu::MainWindow& window = fixture.Open();
    // The failed read gives one message and does not stop the start: the window is visible and
    // falls back to the program folder.
    QCOMPARE(fixture.boxes.shown.size(), size_t{1});
    QVERIFY(window.isVisible());
    QCOMPARE(window.browser().Folder(), fixture.program_folder());
    fixture.Close();
    // Closing tries to store the settings, which fails as well and adds a second message. This one
    // is critical, yet the window must still go away, or the user could not leave the program.
    QCOMPARE(fixture.boxes.shown.size(), size_t{2});
    QVERIFY(fixture.boxes.shown[1].critical);
    QVERIFY(!window.isVisible());
  }

  void withoutAUserFolderNothingIsReadOrKept() {
    WindowFixture fixture;
    // Both files are valid and would give the photo folder, style 2 and a key if they were read.
    // The program folder and style 0 checked below show that they were not.
    fixture.WriteUserFile("zoravi.ini", fixture.photo_folder().toStdString() +
                                            "\r\n2\r\n3\r\n4\r\n");
    fixture.WriteUserFile("googleKey.txt", "G-KEY");
    rideridu::MainWindow& window = fixture.OpenWithoutUserFolder();
    QCOMPARE(window.browser().Folder(), fixture.program_folder());
    QCOMPARE(window.GoogleMapStyle(), 0);
    QTest::mouseClick(fixture.Find<QRadioButton>("googleStyle2"),
                      Qt::LeftButton);
    // A key typed in cannot be stored anywhere, and says so.
    window.EnterKey(window.google());
    fixture.Find<QLineEdit>("googleKeyEdit")->setText("NEW-KEY");
    QTest::mouseClick(fixture.Find<QPushButton>("googleKeySave"),
                      Qt::LeftButton);
    // This is the first message of the test: starting without a user folder is silent, and the
    // attempt to store a key is what gets reported.
    QCOMPARE(fixture.boxes.shown.size(), size_t{1});
    QVERIFY2(fixture.boxes.shown[0].text.contains("No key can be stored"),
             qPrintable(fixture.boxes.shown[0].text));
    fixture.Close();
    // Nothing was written, neither into the folder that was refused nor
    // beside the program.
    QCOMPARE(QDir(fixture.user_folder()).entryList(QDir::Files).size(), 2);
    QCOMPARE(fixture.ReadUserFile("googleKey.txt"), "G-KEY");
    QVERIFY(QDir(fixture.program_folder()).entryList(QDir::Files).isEmpty());
  }

  void mapCommandsWritePagesAndTellTheUser() {
    WindowFixture fixture;
    WriteThreePhotos(fixture);
    fixture.WriteUserFile("googleKey.txt", "G-KEY");
    fixture.WriteUserFile("bingKey.txt", "B-KEY");
    rideridu::MainWindow& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());

    QTest::mouseClick(fixture.Find<QPushButton>("createGooglePage"),
                      Qt::LeftButton);
    QTest::mouseClick(fixture.Find<QPushButton>("createBingPage"),
                      Qt::LeftButton);
    QCOMPARE(fixture.boxes.shown.size(), size_t{2});
    // The page's own message, then where it is and how many photographs it
    // shows.
    const QString folder = QDir::toNativeSeparators(fixture.photo_folder());
    QCOMPARE(fixture.boxes.shown[0].text,
             QString("A file \"GoogleSatelliteMap.htm\" has been created in "
                     "the folder containing the photographs\n\n") +
                 folder +
                 "/GoogleSatelliteMap.htm\n"
                 "2 of 3 photographs have a position.");
    QVERIFY(fixture.boxes.shown[1].text.startsWith(
        "A file \"BingSatelliteMap.htm\" has been created in the folder "
        "containing the photographs\n\n" +
        folder + "/BingSatelliteMap.htm\n"));
    QVERIFY(fixture.boxes.shown[0].output_written);
    QVERIFY(!fixture.boxes.shown[0].critical);
    const std::string page =
        ReadFileAt(fixture.photo_folder() + "/GoogleSatelliteMap.htm");
    QVERIFY(page.find("key=G-KEY") != std::string::npos);
    // Marker indexes run over the photographs that have a position, not over the files. Three
    // files with two positions therefore give an index 1 but no index 2.
    QVERIFY(page.find("mkr[1]=t;") != std::string::npos);
    QVERIFY(page.find("mkr[2]") == std::string::npos);
    QVERIFY(
        QFileInfo::exists(fixture.photo_folder() + "/BingSatelliteMap.htm"));
    // The GPX button is enabled once pages have been made. The test without key files checks the
    // other side, where no page is written and the button stays disabled.
    QVERIFY(fixture.Find<QPushButton>("saveGpxButton")->isEnabled());

    // The list shows the last photograph of the sweep.
    rideridu::PhotoReader reader;
    rideridu::PhotoPosition position;
    // Reading c.jpg directly supplies the expected title and number of lines, so this test need
    // not repeat the layout of the listing. Another last photograph in WriteThreePhotos would have
    // to be named here too.
    reader.ReadPhoto((fixture.photo_folder() + "/c.jpg").toStdString(),
                     position);
    QCOMPARE(fixture.Find<QMenu>("summaryMenu")->title(),
             QString::fromStdString(reader.listing().stats_text));
    QCOMPARE(fixture.Find<QListWidget>("listing")->count(),
             static_cast<int>(reader.listing().lines.size()));

    // GPX: where it went, a file with the two waypoints.
    QTest::mouseClick(fixture.Find<QPushButton>("saveGpxButton"),
                      Qt::LeftButton);
    QCOMPARE(fixture.boxes.shown.size(), size_t{3});
    QCOMPARE(fixture.boxes.shown[2].text,
             "A file \"Data.gpx\" has been created.\n\n" + folder +
                 "/Data.gpx\n2 of 3 photographs have a position.");
    const std::string gpx = ReadFileAt(fixture.photo_folder() + "/Data.gpx");
    // Waypoints are named after the file without its extension, so a.jpg appears as a. Searching
    // for the whole element keeps a single letter from matching somewhere else.
    QVERIFY(gpx.find("<name>a</name>") != std::string::npos);
    QVERIFY(gpx.find("<name>c</name>") != std::string::npos);
  }

  // The message's buttons hand the file, or its folder, to the desktop.
  void openAndShowInFolderCallTheDesktopsOpener_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("opened");  // below the photo folder
    QTest::newRow("Open") << int(rideridu::OutputChoice::kOpen)
                          << "/OpenMap.htm";
    QTest::newRow("Show in Folder")
        << int(rideridu::OutputChoice::kShowInFolder) << "";
    // The null string means that no call is expected. The empty string in the row above is
    // different: it does expect a call, with the photo folder itself as the path.
    QTest::newRow("Close") << int(rideridu::OutputChoice::kClose) << QString();
  }

  void openAndShowInFolderCallTheDesktopsOpener() {
    QFETCH(int, choice);
    QFETCH(QString, opened);
    WindowFixture fixture;
    WriteThreePhotos(fixture);
    rideridu::MainWindow& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    QStringList calls;
    window.SetDocumentOpener([&](const QString& path) {
      calls << path;
      return true;
    });
    // Sets the answer the fixture gives to the message about a written file, in place of a user's
    // click. It stays in force for the second Write below as well.
    fixture.boxes.output_choice = rideridu::OutputChoice(choice);
    window.Write(rideridu::kOpenMap);
    QCOMPARE(fixture.boxes.shown.size(), size_t{1});
    QVERIFY(fixture.boxes.shown[0].output_written);
    QCOMPARE(calls, opened.isNull()
                        ? QStringList()
                        : QStringList{fixture.photo_folder() + opened});
    // An opener that cannot start anything is told.
    window.SetDocumentOpener([](const QString&) { return false; });
    window.Write(rideridu::kOpenMap);
    // The second Write adds its own message, which makes two. With Open or Show in Folder the
    // opener is then called, returns false, and its failure is the third; with Close it is not
    // called.
    QCOMPARE(fixture.boxes.shown.size(),
             opened.isNull() ? size_t{2} : size_t{3});
  }

  void includeSubfoldersMapsTheWholeTree() {
    WindowFixture fixture;
    WriteThreePhotos(fixture);
    QDir(fixture.photo_folder()).mkpath("Day 2/Evening");
    fixture.WritePhoto("Day 2/d.jpg",
                       rideridu::testing::GeotaggedJpeg(40.0, 3.0));
    fixture.WritePhoto("Day 2/Evening/e.jpg",
                       rideridu::testing::GeotaggedJpeg(41.0, 4.0));
    rideridu::MainWindow& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    window.Write(rideridu::kGpxData);
    // Without the option the sweep stays in the chosen folder, so d.jpg in Day 2 must be missing.
    // This also shows that the names found later come from the checkbox.
    QCOMPARE(ReadFileAt(fixture.photo_folder() + "/Data.gpx").find("<name>d"),
             std::string::npos);
    fixture.Find<QCheckBox>("includeSubfolders")->setChecked(true);
    window.Write(rideridu::kGpxData);
    const std::string gpx = ReadFileAt(fixture.photo_folder() + "/Data.gpx");
    // b is left out of the list because it has no position. It still counts as a photograph, hence
    // the 4 of 5 below: a, c, d and e out of a to e.
    for (const char* name : {"a", "c", "d", "e"}) {
      QVERIFY2(gpx.find(name + std::string("</name>")) != std::string::npos,
               name);
    }
    QVERIFY(fixture.boxes.shown.back().text.endsWith(
        "4 of 5 photographs have a position."));
  }

  void noGpsAndSkippedPhotosAreReported() {
    WindowFixture fixture;
    fixture.WritePhoto("b.jpg", rideridu::testing::NoGpsJpeg());
    // Cut inside its Exif segment: reading it fails.
    fixture.WritePhoto("broken.jpg",
                       rideridu::testing::GeotaggedJpeg(1, 2).substr(0, 60));
    // With a key in place, the missing position is the reason that no page is made. Without this
    // file the key panel would appear instead of the message checked below.
    fixture.WriteUserFile("googleKey.txt", "K");
    rideridu::MainWindow& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    window.Write(rideridu::kGoogleMap);
    // One message covers both findings: it starts with why there is no page and names the skipped
    // file further on.
    QCOMPARE(fixture.boxes.shown.size(), size_t{1});
    QVERIFY(fixture.boxes.shown[0].text.startsWith(
        "  No GPS data present\nCannot create Google Map"));
    QVERIFY(fixture.boxes.shown[0].text.contains("broken.jpg"));
    QVERIFY(
        !QFileInfo::exists(fixture.photo_folder() + "/GoogleSatelliteMap.htm"));
    window.Write(rideridu::kGpxData);
    QCOMPARE(fixture.boxes.shown.size(), size_t{2});
    QVERIFY(fixture.boxes.shown[1].text.contains("broken.jpg"));
  }

  void noKeyFileShowsThePanelAndWritesNothing_data() {
    QTest::addColumn<QString>("key_file_text");
    // A null text means that no key file is written at all, while the next row writes files that
    // hold nothing but white space. Both must lead to the same result.
    QTest::newRow("no key files") << QString();
    QTest::newRow("blank key files") << QString(" \r\n");
  }

  // A key file holding only white space is no key either.
  void noKeyFileShowsThePanelAndWritesNothing() {
    QFETCH(QString, key_file_text);
    WindowFixture fixture;
    WriteThreePhotos(fixture);
    if (!key_file_text.isNull()) {
      fixture.WriteUserFile("googleKey.txt", key_file_text.toStdString());
      fixture.WriteUserFile("bingKey.txt", key_file_text.toStdString());
    }
    rideridu::MainWindow& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    QTest::mouseClick(fixture.Find<QPushButton>("createGooglePage"),
                      Qt::LeftButton);
    QTest::mouseClick(fixture.Find<QPushButton>("createBingPage"),
                      Qt::LeftButton);
    QVERIFY(fixture.Find<QWidget>("googleKeyPanel")->isVisible());
    QVERIFY(fixture.Find<QWidget>("bingKeyPanel")->isVisible());
    QVERIFY(fixture.boxes.shown.empty());
    QVERIFY(!fixture.Find<QPushButton>("saveGpxButton")->isEnabled());
    // The three files are the photographs themselves, so neither command has left a page behind,
    // not even an empty one.
    QCOMPARE(QDir(fixture.photo_folder()).entryList(QDir::Files).size(), 3);
  }

  void keyPanelsStoreTheKeyOwnerOnly() {
    WindowFixture fixture;
    rideridu::MainWindow& window = fixture.Open();
    window.EnterKey(window.bing());
    window.EnterKey(window.google());
    QVERIFY(fixture.Find<QWidget>("googleKeyPanel")->isVisible());
    // EnterKey shows one panel at a time, so asking for the Google key hides the Bing panel opened
    // just before. Page commands that find no key behave differently: there both panels stay
    // visible.
    QVERIFY(!fixture.Find<QWidget>("bingKeyPanel")->isVisible());
    auto* edit = fixture.Find<QLineEdit>("googleKeyEdit");
    QCOMPARE(edit->echoMode(), QLineEdit::PasswordEchoOnEdit);

    // An empty key writes nothing but hides the panel.
    QTest::mouseClick(fixture.Find<QPushButton>("googleKeySave"),
                      Qt::LeftButton);
    QVERIFY(!fixture.Find<QWidget>("googleKeyPanel")->isVisible());
    const QString key_file = fixture.user_folder() + "/googleKey.txt";
    QVERIFY(!QFileInfo::exists(key_file));

    window.EnterKey(window.google());
    edit->setText(" my key ");
    // PasswordEchoOnEdit shows characters while they are being typed. Text set from code is not
    // typed, so the display must already be masked here.
    QVERIFY(!edit->displayText().contains("my key"));  // not shown in the clear
    QTest::mouseClick(fixture.Find<QPushButton>("googleKeySave"),
                      Qt::LeftButton);
    // The key is stored exactly as entered: the blanks around it are kept and no line end is
    // added.
    QCOMPARE(ReadFileAt(key_file), std::string(" my key "));
    // The mask picks the read and write bits of group and others, and an empty result means that
    // none of the four is set. The owner's bits are not compared.
    QCOMPARE(QFileInfo(key_file).permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                  QFile::WriteOther),
             QFile::Permissions());
    QVERIFY(!fixture.Find<QWidget>("googleKeyPanel")->isVisible());
  }

  void cancelLeavesTheEarlierFile() {
    WindowFixture fixture;
    for (int i = 0; i < 20; ++i) {
      fixture.WritePhoto("p" + std::to_string(i) + ".jpg",
                         rideridu::testing::GeotaggedJpeg(10 + i, 20));
    }
    // WritePhoto serves as a plain file writer here. The name is the one the GPX command writes
    // to, so a cancelled sweep that touched its output would change this text.
    fixture.WritePhoto("Data.gpx", "earlier");
    rideridu::MainWindow& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    bool cancelled = false;
    // The timer has to be set before Write, which returns only when the sweep has ended. It fires
    // when Write lets events through, and by then the progress dialog can be found. A failed
    // QVERIFY in here leaves just the lambda, so `cancelled` stays false and the check after Write
    // ends the test.
    QTimer::singleShot(0, [&] {
      if (auto* dialog = window.findChild<QProgressDialog*>()) {
        QVERIFY(dialog->isModal());
        dialog->cancel();
        cancelled = true;
      }
    });
    window.Write(rideridu::kGpxData);
    QVERIFY(cancelled);
    QCOMPARE(ReadFileAt(fixture.photo_folder() + "/Data.gpx"),
             std::string("earlier"));
    // Cancelling is the user's own choice and is not reported, neither as an error nor as a
    // written file.
    QVERIFY(fixture.boxes.shown.empty());
  }

  void aboutOpensCentredAndTellsAMissingIcon() {
    WindowFixture fixture;
    rideridu::MainWindow& window = fixture.Open();
    window.ShowAbout();
    // No icon in this program folder: the texts show, the error is told.
    QCOMPARE(fixture.boxes.shown.size(), size_t{1});
    QVERIFY(fixture.boxes.shown[0].text.startsWith("Cannot open file \""));
    QVERIFY(fixture.boxes.shown[0].text.contains("icon.ico"));
    // Removes the first About window, so that findChild below can only return the one opened with
    // the icon in place.
    delete window.findChild<QWidget*>("AboutWindow");

    QFile::copy(QStringLiteral(RIDERIDU_STAGE_DIR) + "/icon.ico",
                fixture.program_folder() + "/icon.ico");
    window.ShowAbout();
    // Still the one message from before: the second opening found the icon and added none.
    QCOMPARE(fixture.boxes.shown.size(), size_t{1});
    auto* about = window.findChild<QWidget*>("AboutWindow");
    QVERIFY(about->isVisible());
    QVERIFY(!about->isModal());
    QCOMPARE(about->windowTitle(), QString("About Rideridu"));
    // manhattanLength adds the horizontal and the vertical distance, so the centres may differ by
    // 4 pixels in total, for example 2 each way.
    QVERIFY((about->geometry().center() - window.geometry().center())
                .manhattanLength() <= 4);
    QVERIFY(!about->findChild<QLabel*>("AboutIcon")->pixmap().isNull());
    QVERIFY(about->findChild<QLabel*>("AboutDescription")
                ->text()
                .contains("photographs.\n\nA marker icon indicates the "
                          "location where each "
                          "photograph was taken. \n\n"));
  }
};

// Supplies main with the application object and runs the slots. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
