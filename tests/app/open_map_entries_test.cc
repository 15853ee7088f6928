// The File menu's entries for the outputs that need no key, offscreen: their
// places, and what each writes with the window's marker and path choices.
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <fstream>
#include <sstream>

#include "app/folder_browser.h"
#include "tests/app/window_fixture.h"

using rideridu::testing::ReadFileAt;
using rideridu::testing::WindowFixture;

namespace {}  // namespace

class OpenMapEntriesTest : public QObject {
  Q_OBJECT

 private slots:
  void entriesFollowSaveGpxDataInTheFileMenu() {
    WindowFixture fixture;
    fixture.Open();
    QStringList texts;
    // Separators become a dash, so one placed between the entries would break the run of three
    // compared below. The ampersands that mark access keys are stripped from a copy, and the
    // action keeps its text.
    for (QAction* action : fixture.Find<QMenu>("fileMenu")->actions()) {
      texts << (action->isSeparator() ? "-" : action->text().remove('&'));
    }
    const int gpx = texts.indexOf("Save GPX Data");
    QVERIFY(gpx >= 0);
    QCOMPARE(texts.mid(gpx + 1, 3),
             QStringList({"Create Open Map (no key needed)", "Save a KML file",
                          "Save a GeoJSON file"}));
  }

  void eachEntryWritesItsFileWithTheWindowsChoices() {
    WindowFixture fixture;
    fixture.WritePhoto("a.jpg", rideridu::testing::GeotaggedJpeg(48.85, 2.35));
    fixture.WritePhoto("b.jpg", rideridu::testing::NoGpsJpeg());
    fixture.WritePhoto("c.jpg", rideridu::testing::GeotaggedJpeg(-33.9, 151.2));
    rideridu::MainWindow& window = fixture.Open();
    // No photograph is clicked in this test, so opening the folder must be enough for the outputs
    // to find it.
    window.browser().OpenFolder(fixture.photo_folder());
    // The choices are made before any entry is triggered, since each output has to take the marker
    // and path settings of that moment.
    fixture.Find<QRadioButton>("marker6")->setChecked(true);
    fixture.Find<QRadioButton>("pathOn")->setChecked(true);

    fixture.Find<QAction>("createOpenMapAction")->trigger();
    QCOMPARE(fixture.boxes.shown.size(), size_t{1});
    QVERIFY(fixture.boxes.shown[0].text.startsWith(
        "A file \"OpenMap.htm\" has been created in the folder containing the "
        "photographs\n\n"));
    const std::string page =
        ReadFileAt(fixture.photo_folder() + "/OpenMap.htm");
    QVERIFY(page.find("var SHOW_PATH=true;") != std::string::npos);
    // Positions are stored in millionths of a degree: 48.85 becomes 48850000 and -33.9 becomes
    // -33900000. b.jpg has no position and appears in neither list, so latitudes and names still
    // match by index.
    QVERIFY(page.find("\"lat\":[48850000,-33900000]") != std::string::npos);
    QVERIFY(page.find("\"p\":[\"a.jpg\",\"c.jpg\"]") != std::string::npos);

    fixture.Find<QAction>("saveKmlAction")->trigger();
    const std::string kml = ReadFileAt(fixture.photo_folder() + "/Photos.kml");
    // The record of boxes grows through the whole test, so the counts 1, 2 and 3 mean exactly one
    // box for each output.
    QCOMPARE(fixture.boxes.shown.size(), size_t{2});
    // The KML name is the file name without its extension, unlike the full names in the map page.
    QVERIFY(kml.find("<name>c</name>") != std::string::npos);
    QVERIFY(kml.find("<LineString>") != std::string::npos);

    fixture.Find<QAction>("saveGeoJsonAction")->trigger();
    QCOMPARE(fixture.boxes.shown.size(), size_t{3});
    // GeoJSON puts longitude before latitude, so 151.2 comes first, each number with six decimals.
    QVERIFY(ReadFileAt(fixture.photo_folder() + "/Photos.geojson")
                .find("\"coordinates\":[151.200000,-33.900000") !=
            std::string::npos);
  }

  void aMissingKeysPanelSaysTheOpenMapNeedsNone() {
    WindowFixture fixture;
    rideridu::MainWindow& window = fixture.Open();
    // No key has been entered, so writing the Google map must open the key panel.
    window.Write(rideridu::kGoogleMap);
    QVERIFY(fixture.Find<QWidget>("googleKeyPanel")->isVisible());
    auto* line = fixture.Find<QLabel>("googleNoKeyLine");
    QVERIFY(line->isVisible());
    QVERIFY(line->text().contains("File > Create Open Map"));
    // Inside its panel, below the Save button.
    QVERIFY(fixture.Find<QWidget>("googleKeyPanel")
                ->rect()
                .contains(line->geometry()));
    // The line has to start at or below the Save button's last pixel row. geometry() is relative
    // to the parent widget, so the comparison needs both to sit in the same parent.
    QVERIFY(line->geometry().top() >=
            fixture.Find<QWidget>("googleKeySave")->geometry().bottom());
    // Both panels say the same thing the same way.
    QCOMPARE(fixture.Find<QLabel>("googleKeyCaption")->text(),
             QString("Insert Your Google Maps Key"));
    QCOMPARE(fixture.Find<QLabel>("bingKeyCaption")->text(),
             QString("Insert Your Bing Maps Key"));
    window.Write(rideridu::kBingMap);
    QVERIFY(fixture.Find<QLabel>("bingNoKeyLine")->isVisible());
  }

  void aFolderWithoutPositionsWritesNothing() {
    WindowFixture fixture;
    fixture.WritePhoto("b.jpg", rideridu::testing::NoGpsJpeg());
    rideridu::MainWindow& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    // Both outputs are tried in a folder whose only photograph has no position. Each must report
    // this in one box and leave no file behind, not even an empty one.
    window.Write(rideridu::kOpenMap);
    window.Write(rideridu::kKmlFile);
    QCOMPARE(fixture.boxes.shown.size(), size_t{2});
    QVERIFY(fixture.boxes.shown[0].text.startsWith(
        "  No GPS data present\nCannot create Open Map"));
    QVERIFY(!QFileInfo::exists(fixture.photo_folder() + "/OpenMap.htm"));
    QVERIFY(!QFileInfo::exists(fixture.photo_folder() + "/Photos.kml"));
  }
};

QTEST_MAIN(OpenMapEntriesTest)
#include "open_map_entries_test.moc"
