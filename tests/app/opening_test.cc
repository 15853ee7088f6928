// Opening folders offscreen: the command line, a drop, File > Open Folder and
// Recent Folders, the next start in the last folder with the window as it
// was, and a file list that follows the folder.
#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QUrl>

#include "app/command_line.h"
#include "app/folder_browser.h"
#include "tests/app/window_fixture.h"

using rideridu::testing::WindowFixture;

namespace {

// Reads the names from the visible list and not from the browser, so a list that was not redrawn
// is noticed.
QStringList FileListTexts(WindowFixture& fixture) {
  QStringList texts;
  auto* list = fixture.Find<QListWidget>("fileList");
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

// Creates the folder and returns its path joined with a slash, in the same form as the browser's
// Folder(), so the two can be compared as text.
QString MakeFolder(const QString& parent, const QString& name) {
  QDir(parent).mkpath(name);
  return parent + "/" + name;
}

}  // namespace

class OpeningTest : public QObject {
  Q_OBJECT

 private slots:
  // The column names must match the QFETCH names in the test, which runs once for each row. The
  // error column says only whether there is an error text, not what it says.
  void commandLineIsRead_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<bool>("error");
    QTest::newRow("nothing") << QStringList() << "" << false << false << false;
    QTest::newRow("a folder")
        << QStringList{"/photos"} << "/photos" << false << false << false;
    QTest::newRow("help") << QStringList{"--help"} << "" << true << false
                          << false;
    QTest::newRow("-h") << QStringList{"-h"} << "" << true << false << false;
    QTest::newRow("version")
        << QStringList{"--version"} << "" << false << true << false;
    QTest::newRow("unknown option")
        << QStringList{"--frobnicate"} << "" << false << false << true;
    // A second path is an error, yet the first one is still kept in the result.
    QTest::newRow("two paths")
        << QStringList{"/a", "/b"} << "/a" << false << false << true;
    // After the double dash an argument is a path even if it starts with a dash, so a folder
    // called -odd can be opened.
    QTest::newRow("a name like an option after --")
        << QStringList{"--", "-odd"} << "-odd" << false << false << false;
  }

  void commandLineIsRead() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, path);
    QFETCH(bool, help);
    QFETCH(bool, version);
    QFETCH(bool, error);
    const rideridu::CommandLine line = rideridu::ParseCommandLine(arguments);
    QCOMPARE(line.path, path);
    QCOMPARE(line.help, help);
    QCOMPARE(line.version, version);
    QCOMPARE(!line.error.isEmpty(), error);
    QCOMPARE(rideridu::VersionText(), QString("Rideridu 2.06"));
    QVERIFY(rideridu::HelpText().contains("FOLDER"));
    QVERIFY(rideridu::HelpText().contains("--version"));
  }

  // As from the command line, the desktop file's %f and a later start.
  void aFolderOrPhotographGivenOpens() {
    WindowFixture fixture;
    fixture.WritePhoto("a.jpg", rideridu::testing::NoGpsJpeg());
    fixture.WritePhoto("b.jpg", rideridu::testing::GeotaggedJpeg(1, 2));
    rideridu::MainWindow& window = fixture.Open();

    window.OpenPath(fixture.photo_folder());
    QCOMPARE(window.browser().Folder(), fixture.photo_folder());
    QCOMPARE(window.RecentFolders(), QStringList{fixture.photo_folder()});

    // Leaves the photo folder first, so that opening b.jpg has to change the folder as well as
    // focus the file.
    window.OpenPath(fixture.program_folder());
    window.OpenPath(fixture.photo_folder() + "/b.jpg");
    QCOMPARE(window.browser().Folder(), fixture.photo_folder());
    QCOMPARE(window.browser().FocusedFile(), std::string("b.jpg"));
    QVERIFY(fixture.Find<QListWidget>("listing")->count() > 0);
    QCOMPARE(window.PhotoFolder(), fixture.photo_folder());
    QVERIFY(fixture.boxes.shown.empty());

    // A path that does not exist gives one critical box naming it, and the browser stays in the
    // folder it had.
    window.OpenPath(fixture.photo_folder() + "/missing");
    QCOMPARE(fixture.boxes.shown.size(), size_t{1});
    QVERIFY(fixture.boxes.shown[0].critical);
    QVERIFY(fixture.boxes.shown[0].text.contains(fixture.photo_folder() +
                                                 "/missing"));
    QCOMPARE(window.browser().Folder(), fixture.photo_folder());
  }

  void aDroppedFolderOrPhotographOpens() {
    WindowFixture fixture;
    fixture.WritePhoto("a.jpg", rideridu::testing::NoGpsJpeg());
    const QString sub = MakeFolder(fixture.photo_folder(), "Dropped");
    rideridu::MainWindow& window = fixture.Open();
    QVERIFY(window.acceptDrops());
    // The subfolder comes first and the photograph in its parent second, so each drop has to
    // change the folder and neither can pass because the right one was already open.
    for (const QString& path : {sub, fixture.photo_folder() + "/a.jpg"}) {
      // The drag and drop events keep only a pointer to this data, so it must outlive both of
      // them.
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(path)});
      const QPoint centre = window.rect().center();
      // A drop is preceded by a drag entering the window, and a widget that does not accept the
      // entry gets no drop in real use. The test therefore sends and checks both.
      QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(&window, &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, {});
      QApplication::sendEvent(&window, &drop);
      QVERIFY(drop.isAccepted());
      // The folder may be opened after the drop event has returned, so the comparison is repeated
      // until it holds. For a photograph the expected folder is the one containing it.
      QTRY_COMPARE(window.browser().Folder(),
                   QFileInfo(path).isDir() ? path : fixture.photo_folder());
    }
    QCOMPARE(window.browser().FocusedFile(), std::string("a.jpg"));
    QVERIFY(fixture.boxes.shown.empty());
  }

  void openFolderAsksForAFolder() {
    WindowFixture fixture;
    rideridu::MainWindow& window = fixture.Open();
    // The answer is set beforehand because the recorded dialog returns it at once instead of
    // waiting for a user.
    fixture.boxes.folder_name = fixture.photo_folder();
    // Ctrl+O is a shortcut, and Qt matches shortcuts against the active window, so the window must
    // be active before the keys are sent.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keySequence(&window, QKeySequence("Ctrl+O"));
    QCOMPARE(fixture.boxes.folder_dialogs, 1);
    QCOMPARE(window.browser().Folder(), fixture.photo_folder());
    // Cancelled, nothing changes.
    fixture.boxes.folder_name.clear();
    fixture.Find<QAction>("openFolderAction")->trigger();
    QCOMPARE(fixture.boxes.folder_dialogs, 2);
    QCOMPARE(window.browser().Folder(), fixture.photo_folder());
  }

  void recentFoldersKeepTheLastTenAndOpen() {
    WindowFixture fixture;
    QStringList folders;
    for (int i = 0; i < 12; ++i) {
      folders << MakeFolder(fixture.photo_folder(), QString("f%1").arg(i));
    }
    {
      rideridu::MainWindow& window = fixture.Open();
      for (const QString& folder : folders) window.OpenPath(folder);
      window.OpenPath(folders[5]);  // again: moves to the top, once
      fixture.Close();
    }
    // The window was closed and is opened anew, so the list checked from here on has come back
    // from what was saved.
    rideridu::MainWindow& window = fixture.Open();
    auto* menu = fixture.Find<QMenu>("recentFoldersMenu");
    // Sent by hand, as Qt does when a user opens the menu, so that entries filled in at that
    // moment are present.
    emit menu->aboutToShow();
    // After f0 to f11 and then f5 again, f5 leads, followed by f11 down to f6 and f4 down to f2.
    // The repeat is not listed twice, and f1 and f0 fall off the end of ten.
    QStringList expected{folders[5], folders[11], folders[10], folders[9],
                         folders[8], folders[7],  folders[6],  folders[4],
                         folders[3], folders[2]};
    QCOMPARE(window.RecentFolders(), expected);
    QCOMPARE(menu->actions().size(), 10);
    // The ampersand marks the access key: 1 for the first entry, and for the tenth the 0 of 10,
    // since 1 is already taken.
    QVERIFY(menu->actions()[0]->text().startsWith("&1 "));
    QVERIFY(menu->actions()[9]->text().startsWith("1&0 "));
    // The action names count from zero, so recentFolder3 is the fourth entry, f9. Opening it also
    // moves it to the front.
    fixture.Find<QAction>("recentFolder3")->trigger();
    QCOMPARE(window.browser().Folder(), folders[9]);
    QCOMPARE(window.RecentFolders().front(), folders[9]);
    QVERIFY(fixture.boxes.shown.empty());
  }

  // The second settings file holds the window; zoravi.ini keeps its four
  // lines.
  void theNextStartIsInTheLastFolderWithTheWindowAsItWas() {
    WindowFixture fixture;
    fixture.WritePhoto("a.jpg", rideridu::testing::NoGpsJpeg());
    const QString other = MakeFolder(fixture.photo_folder(), "Other");
    QList<int> splitter_sizes;
    QSize size;
    {
      rideridu::MainWindow& window = fixture.Open();
      window.OpenPath(fixture.photo_folder());
      // The click sets the photo folder, and the next OpenPath moves only the browser. The two
      // folders now differ, so the checks below can tell which of them each settings file holds.
      fixture.ClickFile("a.jpg");
      window.OpenPath(other);
      fixture.Find<QCheckBox>("includeSubfolders")->setChecked(true);
      window.resize(window.size() + QSize(120, 40));
      auto* splitter = fixture.Find<QSplitter>("mainSplitter");
      // What the first pane loses the second gains, so the total is unchanged. The sizes are read
      // back afterwards because the splitter may adjust what it is asked for.
      splitter->setSizes(
          {splitter->sizes()[0] - 60, splitter->sizes()[1] + 60});
      splitter_sizes = splitter->sizes();
      size = window.size();
      fixture.Close();
    }
    const std::string zoravi = fixture.ReadUserFile("zoravi.ini");
    // The first line is the folder of the clicked photograph, not the last one browsed, which is
    // kept in window.ini. The lines end in a carriage return and a line feed, the last one too.
    QCOMPARE(zoravi,
             fixture.photo_folder().toStdString() + "\r\n0\r\n0\r\n0\r\n");
    QSettings state(fixture.user_folder() + "/window.ini",
                    QSettings::IniFormat);
    QCOMPARE(state.value("folders/last").toString(), other);

    rideridu::MainWindow& window = fixture.Open();
    QCOMPARE(window.browser().Folder(), other);
    QVERIFY(fixture.Find<QCheckBox>("includeSubfolders")->isChecked());
    QCOMPARE(window.size(), size);
    QCOMPARE(fixture.Find<QSplitter>("mainSplitter")->sizes(), splitter_sizes);
    QCOMPARE(window.PhotoFolder(), fixture.photo_folder());

    // A last folder gone since: the settings file's folder.
    fixture.Close();
    // The folder is removed while the window is closed, so the next start finds a saved last
    // folder that no longer exists and has to fall back.
    QVERIFY(QDir(other).removeRecursively());
    QCOMPARE(fixture.Open().browser().Folder(), fixture.photo_folder());
  }

  void theFileListFollowsTheFolder() {
    WindowFixture fixture;
    fixture.WritePhoto("b.jpg", rideridu::testing::NoGpsJpeg());
    rideridu::MainWindow& window = fixture.Open();
    window.OpenPath(fixture.photo_folder() + "/b.jpg");
    // The new name sorts ahead of b.jpg and pushes it from row 0 to row 1. The focus must follow
    // the file and not the row number.
    fixture.WritePhoto("a.jpg", rideridu::testing::NoGpsJpeg());
    QTRY_COMPARE(FileListTexts(fixture), (QStringList{"a.jpg", "b.jpg"}));
    // The entry shown keeps the focus and its selection.
    QCOMPARE(window.browser().FocusedFile(), std::string("b.jpg"));
    QVERIFY(QFile::remove(fixture.photo_folder() + "/a.jpg"));
    QTRY_COMPARE(FileListTexts(fixture), QStringList{"b.jpg"});

    // F5 lists it again at once.
    fixture.WritePhoto("c.jpg", rideridu::testing::NoGpsJpeg());
    fixture.Find<QAction>("refreshAction")->trigger();
    // This comparison does not wait, unlike those above, so the refresh has to finish before
    // trigger() returns.
    QCOMPARE(FileListTexts(fixture), (QStringList{"b.jpg", "c.jpg"}));
    QCOMPARE(fixture.Find<QAction>("refreshAction")->shortcut(),
             QKeySequence(Qt::Key_F5));
    QVERIFY(fixture.boxes.shown.empty());
  }
};

// A screen with room for the window to grow, so its size comes back as it
// was left.
int main(int argc, char* argv[]) {
  // The screen has to be set up before the application object exists, because Qt creates its
  // platform and screens while constructing it. This is why the program has its own main instead
  // of QTEST_MAIN.
  rideridu::testing::UseOffscreenScreen(QSize(1600, 1000));
  QApplication app(argc, argv);
  OpeningTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "opening_test.moc"
