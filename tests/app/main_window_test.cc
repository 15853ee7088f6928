// The main window offscreen: the file click and its coloured listing, the list
// height and caption, errors that leave the window working, the folder
// browser and the marker buttons.
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

#include "app/exif_list_delegate.h"
#include "app/folder_browser.h"
#include "app/palette_colours.h"
#include "base/file_error.h"
#include "exif/photo_reader.h"
#include "exif/text_encoding.h"
#include "tests/app/window_fixture.h"

using rideridu::testing::WindowFixture;

namespace {

// Whether the painted row `row` of `list` holds a pixel of exactly `colour`.
bool RowHasColour(QListWidget* list, int row, const QColor& colour,
                  int rows_below = 0) {
  QCoreApplication::processEvents();  // the list lays its items out late
  // The grab and visualItemRect both use viewport coordinates, so the row's rectangle can index
  // the image directly.
  const QImage image = list->viewport()->grab().toImage();
  QRect rect = list->visualItemRect(list->item(row));
  if (rows_below > 0) {
    rect = QRect(rect.left(), rect.bottom() + 1, rect.width(),
                 rows_below * rect.height());
  }
  // Only the red, green and blue bytes are compared, so the alpha the grabbed image carries has no
  // effect.
  const QRgb wanted = colour.rgb();
  // The scan is clipped to the image, because a row can lie partly or wholly outside the viewport.
  // A row scrolled out of view therefore gives false even if it would be painted in the colour.
  for (int y = std::max(rect.top(), 0);
       y <= rect.bottom() && y < image.height(); ++y) {
    for (int x = rect.left(); x <= rect.right() && x < image.width(); ++x) {
      // The match is exact. Smoothed edges of letters blend with the ground and do not count, so
      // at least one pixel must carry the pure colour.
      if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF)) return true;
    }
  }
  return false;
}

// Returns -1 when no row has the kind, and callers must check that before they use the row. An
// item that carries no kind at all reads as 0, since toInt() of an empty QVariant is 0.
int FirstRowOfKind(QListWidget* list, int kind) {
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->data(rideridu::kListingKindRole).toInt() == kind)
      return i;
  }
  return -1;
}

}  // namespace

// Qt Test runs each private slot as a test of its own. The tests that open a window build their
// own WindowFixture, so folders, recorded boxes and window state do not carry over from one to the
// next.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithTitleAndGrowsItsLists() {
    WindowFixture fixture;
    rideridu::MainWindow& window = fixture.Open();
    QCOMPARE(window.windowTitle(), QString("Rideridu - Version 2.06"));
    // The window must be able to shrink to 1024 by 640 and still grow past 2000 pixels in width,
    // so neither a large minimum nor a fixed size may creep into the layout.
    QVERIFY(window.minimumSize().width() <= 1024);
    QVERIFY(window.minimumSize().height() <= 640);
    QVERIFY(window.maximumSize().width() > 2000);
    // The lists take the room a larger window gives; the choices keep theirs.
    auto* files = fixture.Find<QListWidget>("fileList");
    auto* listing = fixture.Find<QWidget>("listingScroll");
    auto* choices = fixture.Find<QWidget>("choicesPanel");
    // Sizes are copied before the resize, because the widgets are live and would report the new
    // values afterwards.
    const QSize files_before = files->size();
    const QSize listing_before = listing->size();
    const int choices_before = choices->height();
    // Of the 200 extra pixels in height, each list must receive at least 150, which leaves 50 for
    // other parts of the layout. The choices panel must receive none.
    window.resize(window.size() + QSize(300, 200));
    // Layout work may wait in the event queue, so the queue is run before the new sizes are read.
    QCoreApplication::processEvents();
    QVERIFY(files->width() > files_before.width());
    QVERIFY(files->height() >= files_before.height() + 150);
    QVERIFY(listing->width() > listing_before.width());
    QVERIFY(listing->height() >= listing_before.height() + 150);
    QCOMPARE(choices->height(), choices_before);
    QVERIFY(!fixture.Find<QPushButton>("saveGpxButton")->isEnabled());
    QVERIFY(fixture.Find<QRadioButton>("marker0")->isChecked());
    QVERIFY(fixture.Find<QRadioButton>("pathOff")->isChecked());
    // The trailing spaces belong to the expected title. The test of a photograph without Exif
    // compares with the same string to show that the caption was left alone.
    QCOMPARE(fixture.Find<QMenu>("summaryMenu")->title(),
             QString("&Update Mapping Key      "));
    // With no settings file the browser shows the program folder.
    QCOMPARE(window.browser().Folder(), fixture.program_folder());
    QCOMPARE(QDir::currentPath(), fixture.program_folder());
    QVERIFY(fixture.boxes.shown.empty());
  }

  void clickingAPhotoShowsItsColouredListing() {
    WindowFixture fixture;
    fixture.WritePhoto("Trip.jpg", rideridu::testing::PanasonicJpeg());
    // A photograph of the same name in the program folder must not be read.
    fixture.WriteProgramFile("Trip.jpg", rideridu::testing::NoExifJpeg());
    // Opening the window makes the program folder the current directory, and OpenFolder then moves
    // it. A name resolved against the wrong folder would find the copy without Exif, and the
    // listing compared below would differ.
    rideridu::MainWindow& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    fixture.ClickFile("Trip.jpg");
    QVERIFY(fixture.boxes.shown.empty());

    // The expected lines come from running PhotoReader directly on the same file. The test thus
    // checks that the window passes the reader's result on unchanged, not that the reader decodes
    // the photograph correctly.
    rideridu::PhotoReader reader;
    rideridu::PhotoPosition position;
    reader.ReadPhoto((fixture.photo_folder() + "/Trip.jpg").toStdString(),
                     position);
    // This is a reference into the reader, so the reader must stay alive and read nothing else
    // while the comparisons run.
    const rideridu::PhotoListing& expected = reader.listing();

    auto* list = fixture.Find<QListWidget>("listing");
    QCOMPARE(list->count(), static_cast<int>(expected.lines.size()));
    for (int i = 0; i < list->count(); ++i) {
      QCOMPARE(
          list->item(i)->text(),
          QString::fromStdString(rideridu::ToUtf8(expected.lines[i].text)));
      QCOMPARE(list->item(i)->data(rideridu::kListingKindRole).toInt(),
               expected.lines[i].kind);
    }
    // Both the list and the widget inside the scroll area must be at least as high as the reader
    // asks. Checking only one would miss a tall list cut off by a shorter container.
    QVERIFY(list->height() >= expected.list_height);
    QVERIFY(fixture.Find<QScrollArea>("listingScroll")->widget()->height() >=
            expected.list_height);
    QCOMPARE(fixture.Find<QMenu>("summaryMenu")->title(),
             QString::fromStdString(expected.stats_text));
    QVERIFY(fixture.Find<QPushButton>("saveGpxButton")->isEnabled());
    QCOMPARE(window.PhotoFolder(), fixture.photo_folder());
    QCOMPARE(window.Position().camera, std::string("DMC-FZ30"));

    // Each kind in its colour, a selected line too.
    const struct {
      int kind;
      QColor colour;
    } kinds[] = {
        {1, QColor(0, 0, 128)}, {3, QColor(128, 0, 0)}, {4, QColor(96, 96, 0)}};
    for (const auto& [kind, colour] : kinds) {
      // The kinds must occur in the sample photograph for their colours to be looked for, so a
      // missing kind fails with its number instead of passing unnoticed.
      const int row = FirstRowOfKind(list, kind);
      QVERIFY2(row >= 0, qPrintable(QString("no line of kind %1").arg(kind)));
      QVERIFY2(
          RowHasColour(list, row, colour),
          qPrintable(QString("kind %1 not drawn in its colour").arg(kind)));
      // Selecting a row must not replace the text colour with the usual highlighted text colour.
      // The row is painted again and must then hold both the kind's colour and the palette's
      // highlight ground.
      list->setCurrentRow(row);
      QVERIFY(RowHasColour(list, row, colour));
      QVERIFY(
          RowHasColour(list, row, list->palette().color(QPalette::Highlight)));
    }
  }

  void noExifNoticeIsDrawnInTheListColourAndKeepsTheCaption() {
    WindowFixture fixture;
    fixture.WritePhoto("plain.jpg", rideridu::testing::NoExifJpeg());
    rideridu::MainWindow& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    fixture.ClickFile("plain.jpg");
    auto* list = fixture.Find<QListWidget>("listing");
    QVERIFY(list->count() > 0);
    // A notice has no coloured lines, so each row must have kind 0, the value that leaves the text
    // in the list's own colour.
    for (int i = 0; i < list->count(); ++i) {
      QCOMPARE(list->item(i)->data(rideridu::kListingKindRole).toInt(), 0);
    }
    QVERIFY(list->height() >= rideridu::kNoExifListHeight);
    QCOMPARE(fixture.Find<QMenu>("summaryMenu")->title(),
             QString("&Update Mapping Key      "));
  }

  void longLineIsCutNotWrapped() {
    WindowFixture fixture;
    fixture.Open();
    auto* list = fixture.Find<QListWidget>("listing");
    // Giving the list as parent appends the item and hands its ownership to the list. The checks
    // below look at row 0, so the listing must be empty here, which holds while no file has been
    // clicked.
    auto* item =
        new QListWidgetItem(QString("Long: ") + QString(200, 'W'), list);
    item->setData(rideridu::kListingKindRole, 1);
    // An empty row follows the long one, so the band below row 0 is a real row with no text of its
    // own. Coloured pixels there could only be text wrapped or spilt from above.
    new QListWidgetItem(QString(), list);
    // The row keeps its single-line height of 19 pixels although 200 wide letters do not fit
    // across it. With wrapping the row would be taller, or the text would run into the next one.
    QCOMPARE(list->visualItemRect(item).height(), 19);
    QVERIFY(RowHasColour(list, 0, QColor(0, 0, 128)));
    QVERIFY(!RowHasColour(list, 0, QColor(0, 0, 128), 1));
  }

  // A file that cannot be read is told in the listing, in a colour of its
  // own, and moving through the list goes on without a box.
  void anUnreadableFileIsToldInTheListingAndBrowsingGoesOn() {
    WindowFixture fixture;
    fixture.WritePhoto("a.jpg", rideridu::testing::NoGpsJpeg());
    fixture.WritePhoto("b-gone.jpg", rideridu::testing::NoGpsJpeg());
    // Only the first 60 bytes are written, so this file can be opened but ends early, while the
    // deleted one cannot be opened at all. Both ways of failing must end in the same kind of line.
    fixture.WritePhoto("c-cut.jpg",
                       rideridu::testing::GeotaggedJpeg(1, 2).substr(0, 60));
    fixture.WritePhoto("d.jpg", rideridu::testing::NoGpsJpeg());
    rideridu::MainWindow& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    // The file is removed only after the folder was listed, so its name is still an entry that the
    // Down key can reach.
    QVERIFY(QFile::remove(fixture.photo_folder() + "/b-gone.jpg"));
    auto* files = fixture.Find<QListWidget>("fileList");
    auto* list = fixture.Find<QListWidget>("listing");
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    fixture.ClickFile("a.jpg");
    for (const char* name : {"b-gone.jpg", "c-cut.jpg"}) {
      QTest::keyClick(files, Qt::Key_Down);
      // The listing may be filled some time after the key press, so the check is repeated until it
      // holds or times out. Waiting for the file's own name matters: on the second step the first
      // error is still shown, and its kind alone would already match.
      QTRY_VERIFY2(list->item(0)->text().startsWith(QString(name) + ": "),
                   qPrintable(list->item(0)->text()));
      QCOMPARE(list->item(0)->data(rideridu::kListingKindRole).toInt(),
               rideridu::kKindError);
      // The error colour is worked out from the list's palette, so the test asks for it instead of
      // naming a fixed value.
      const QColor error =
          *rideridu::KindColour(rideridu::kKindError, list->palette());
      QVERIFY(RowHasColour(list, 0, error));
    }
    // The third step lands on a readable file. The error line must go away, which shows that a
    // failure does not stick to the listing.
    QTest::keyClick(files, Qt::Key_Down);
    QTRY_VERIFY(list->item(0)->data(rideridu::kListingKindRole).toInt() !=
                rideridu::kKindError);
    QVERIFY(fixture.boxes.shown.empty());
    QCOMPARE(files->currentItem()->text(), QString("d.jpg"));
  }

  void fileListShowsEveryReadableKindSortedAndFollowsTheFolder() {
    WindowFixture fixture;
    // Each file gets the same JPEG bytes, so what is listed depends on the name alone: notes.txt
    // and b.xmp are left out and capital extensions are accepted.
    for (const char* name : {"b.JPG", "A.jpeg", "c.jpg", "notes.txt", "d.png",
                             "E.HEIC", "f.mov", "b.xmp"}) {
      fixture.WritePhoto(name, rideridu::testing::NoGpsJpeg());
    }
    QDir(fixture.photo_folder()).mkdir("Sub");
    rideridu::MainWindow& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    // The order ignores case. Sorting by character code would put E.HEIC straight after A.jpeg,
    // ahead of b.JPG, because capitals come before small letters.
    QCOMPARE(window.browser().FileNames(),
             (std::vector<std::string>{"A.jpeg", "b.JPG", "c.jpg", "d.png",
                                       "E.HEIC", "f.mov"}));
    QCOMPARE(QDir::currentPath(), fixture.photo_folder());
    QCOMPARE(fixture.Find<QListWidget>("fileList")->selectionMode(),
             QAbstractItemView::ExtendedSelection);

    // Double-clicking a subfolder opens it; PhotoFolder stays until a click.
    auto* levels = fixture.Find<QListWidget>("folderList");
    const auto sub = levels->findItems("Sub", Qt::MatchEndsWith);
    QCOMPARE(sub.size(), 1);
    // The signal is emitted directly, so the test does not depend on where the row lies or on the
    // platform's activation click.
    emit levels->itemActivated(sub.front());
    QCOMPARE(window.browser().Folder(), fixture.photo_folder() + "/Sub");
    QCOMPARE(QDir::currentPath(), fixture.photo_folder() + "/Sub");
    QVERIFY(window.PhotoFolder().isEmpty());

    // A folder that cannot be listed changes nothing.
    QVERIFY_THROWS_EXCEPTION(rideridu::FileError,
                             window.browser().OpenFolder("/no/such/folder"));
    // The browser's folder and the process's current directory must stay in step even when
    // OpenFolder throws. Moving one of them before the listing has succeeded, without putting it
    // back, would break this.
    QCOMPARE(window.browser().Folder(), fixture.photo_folder() + "/Sub");
    QCOMPARE(QDir::currentPath(), fixture.photo_folder() + "/Sub");
  }

  // Qt Test pairs this slot with the test of the same name without the suffix and runs that test
  // once for each row.
  void coloursReadOnLightAndDarkPalettes_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }

  void coloursReadOnLightAndDarkPalettes() {
    QFETCH(bool, dark);
    // The palette belongs to the application and not to the fixture, so it is kept here and put
    // back at the end. Otherwise later tests would run in dark colours.
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    if (dark) {
      palette.setColor(QPalette::Window, QColor(45, 45, 48));
      palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
      palette.setColor(QPalette::Base, QColor(30, 30, 32));
      palette.setColor(QPalette::Text, QColor(230, 230, 230));
      palette.setColor(QPalette::Button, QColor(55, 55, 58));
      palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    }
    WindowFixture fixture;
    fixture.Open();
    // A theme changed while the window is open.
    QApplication::setPalette(palette);
    // Widgets learn of the new palette through events, so these are delivered before the widgets'
    // own palettes are read.
    QCoreApplication::processEvents();
    // A failed check inside the lambda returns from the lambda only. The test is still marked as
    // failed, but the remaining widgets are measured and reported too.
    const auto readable = [&](const char* name, QPalette::ColorRole text,
                              QPalette::ColorRole ground, double needed) {
      const QPalette& own = fixture.Find<QWidget>(name)->palette();
      const double ratio =
          rideridu::ContrastRatio(own.color(text), own.color(ground));
      QVERIFY2(ratio >= needed,
               qPrintable(QString("%1: contrast %2").arg(name).arg(ratio)));
    };
    for (const char* heading :
         {"fileListHeading", "listingHeading", "googleStylesHeading",
          "markerHeading", "bingStylesHeading", "pathOff", "pathOn"}) {
      readable(heading, QPalette::WindowText, QPalette::Window, 4.5);
    }
    // Lists are measured against Base, the ground they paint their rows on, and need a ratio of 7.
    // Headings stand on Window and need 4.5.
    for (const char* list : {"fileList", "folderList", "driveBox", "listing"}) {
      readable(list, QPalette::Text, QPalette::Base, 7);
    }
    const QPalette& listing = fixture.Find<QWidget>("listing")->palette();
    // KindColour is dereferenced without a check, so it must give a colour for each of these kinds
    // on either palette.
    for (int kind : {1, 3, 4, rideridu::kKindError}) {
      const QColor colour = *rideridu::KindColour(kind, listing);
      QVERIFY2(
          rideridu::ContrastRatio(colour, listing.color(QPalette::Base)) >= 4.5,
          qPrintable(QString("kind %1").arg(kind)));
    }
    QApplication::setPalette(before);
  }

  void markerButtonsSetMarkerType() {
    WindowFixture fixture;
    rideridu::MainWindow& window = fixture.Open();
    auto* marker10 = fixture.Find<QRadioButton>("marker10");
    QTest::mouseClick(marker10, Qt::LeftButton);
    QCOMPARE(window.MarkerType(), 10);
    QTest::mouseClick(marker10, Qt::LeftButton);  // already checked: no change
    QVERIFY(marker10->isChecked());
    QCOMPARE(window.MarkerType(), 10);
    // Setting a marker from code must move the button and the stored type together, as a click
    // does.
    window.CheckMarker(9);
    QVERIFY(fixture.Find<QRadioButton>("marker9")->isChecked());
    QCOMPARE(window.MarkerType(), 9);
    // A number without a button is ignored: marker 9 stays checked and the type stays 9, so the
    // group is never left with nothing chosen.
    window.CheckMarker(12);
    QVERIFY(fixture.Find<QRadioButton>("marker9")->isChecked());
    QCOMPARE(window.MarkerType(), 9);
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
