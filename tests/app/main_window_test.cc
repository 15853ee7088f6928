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
#include "exif/errors.h"
#include "exif/photo_reader.h"
#include "exif/text_encoding.h"
#include "tests/app/window_fixture.h"

using rideridu::testing::WindowFixture;

namespace {

// Whether the painted row `row` of `list` holds a pixel of exactly `colour`.
bool RowHasColour(QListWidget* list, int row, const QColor& colour,
                  int rows_below = 0) {
  QCoreApplication::processEvents();  // the list lays its items out late
  const QImage image = list->viewport()->grab().toImage();
  QRect rect = list->visualItemRect(list->item(row));
  if (rows_below > 0) {
    rect = QRect(rect.left(), rect.bottom() + 1, rect.width(),
                 rows_below * rect.height());
  }
  const QRgb wanted = colour.rgb();
  for (int y = std::max(rect.top(), 0);
       y <= rect.bottom() && y < image.height(); ++y) {
    for (int x = rect.left(); x <= rect.right() && x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF)) return true;
    }
  }
  return false;
}

int FirstRowOfKind(QListWidget* list, int kind) {
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->data(rideridu::kListingKindRole).toInt() == kind)
      return i;
  }
  return -1;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWithTitleFixedSizeAndNoMaximise() {
    WindowFixture fixture;
    rideridu::TMainForm& window = fixture.Open();
    QCOMPARE(window.windowTitle(), QString("Rideridu - Version 2.06"));
    QCOMPARE(window.centralWidget()->size(), QSize(953, 638));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!fixture.Find<QPushButton>("GPX")->isEnabled());
    QVERIFY(fixture.Find<QRadioButton>("RB0")->isChecked());
    QVERIFY(fixture.Find<QRadioButton>("poff")->isChecked());
    QCOMPARE(fixture.Find<QMenu>("ExifInfo")->title(),
             QString("Update Mapping Key      "));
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
    rideridu::TMainForm& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    fixture.ClickFile("Trip.jpg");
    QVERIFY(fixture.boxes.shown.empty());

    rideridu::PhotoReader reader;
    rideridu::PhotoPosition position;
    reader.ReadPhoto((fixture.photo_folder() + "/Trip.jpg").toStdString(),
                     position);
    const rideridu::PhotoListing& expected = reader.listing();

    auto* list = fixture.Find<QListWidget>("ExifList");
    QCOMPARE(list->count(), static_cast<int>(expected.lines.size()));
    for (int i = 0; i < list->count(); ++i) {
      QCOMPARE(
          list->item(i)->text(),
          QString::fromStdString(rideridu::ToUtf8(expected.lines[i].text)));
      QCOMPARE(list->item(i)->data(rideridu::kListingKindRole).toInt(),
               expected.lines[i].kind);
    }
    QCOMPARE(list->height(), expected.list_height);
    QVERIFY(fixture.Find<QScrollArea>("ScrollBox2")->widget()->height() >=
            expected.list_height);
    QCOMPARE(fixture.Find<QMenu>("ExifInfo")->title(),
             QString::fromStdString(expected.stats_text));
    QVERIFY(fixture.Find<QPushButton>("GPX")->isEnabled());
    QCOMPARE(window.PhotoFolder(), fixture.photo_folder());
    QCOMPARE(window.Position().camera, std::string("DMC-FZ30"));

    // Each kind in its colour, a selected line too.
    const struct {
      int kind;
      QColor colour;
    } kinds[] = {
        {1, QColor(0, 0, 128)}, {3, QColor(128, 0, 0)}, {4, QColor(96, 96, 0)}};
    for (const auto& [kind, colour] : kinds) {
      const int row = FirstRowOfKind(list, kind);
      QVERIFY2(row >= 0, qPrintable(QString("no line of kind %1").arg(kind)));
      QVERIFY2(
          RowHasColour(list, row, colour),
          qPrintable(QString("kind %1 not drawn in its colour").arg(kind)));
      list->setCurrentRow(row);
      QVERIFY(RowHasColour(list, row, colour));
      QVERIFY(
          RowHasColour(list, row, list->palette().color(QPalette::Highlight)));
    }
  }

  void noExifNoticeIsDrawnInTheListColourAndKeepsTheCaption() {
    WindowFixture fixture;
    fixture.WritePhoto("plain.jpg", rideridu::testing::NoExifJpeg());
    rideridu::TMainForm& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    fixture.ClickFile("plain.jpg");
    auto* list = fixture.Find<QListWidget>("ExifList");
    QVERIFY(list->count() > 0);
    for (int i = 0; i < list->count(); ++i) {
      QCOMPARE(list->item(i)->data(rideridu::kListingKindRole).toInt(), 0);
    }
    QCOMPARE(list->height(), rideridu::kNoExifListHeight);
    QCOMPARE(fixture.Find<QMenu>("ExifInfo")->title(),
             QString("Update Mapping Key      "));
  }

  void longLineIsCutNotWrapped() {
    WindowFixture fixture;
    fixture.Open();
    auto* list = fixture.Find<QListWidget>("ExifList");
    auto* item =
        new QListWidgetItem(QString("Long: ") + QString(200, 'W'), list);
    item->setData(rideridu::kListingKindRole, 1);
    new QListWidgetItem(QString(), list);
    QCOMPARE(list->visualItemRect(item).height(), 19);
    QVERIFY(RowHasColour(list, 0, QColor(0, 0, 128)));
    QVERIFY(!RowHasColour(list, 0, QColor(0, 0, 128), 1));
  }

  void aFileThatVanishedShowsTheErrorAndTheWindowGoesOn() {
    WindowFixture fixture;
    fixture.WritePhoto("gone.jpg", rideridu::testing::NoGpsJpeg());
    rideridu::TMainForm& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    QVERIFY(QFile::remove(fixture.photo_folder() + "/gone.jpg"));
    fixture.ClickFile("gone.jpg");
    QCOMPARE(fixture.boxes.shown.size(), size_t{1});
    QVERIFY(fixture.boxes.shown[0].critical);
    QCOMPARE(fixture.boxes.shown[0].title, QString("Rideridu"));
    QVERIFY(!fixture.boxes.shown[0].text.isEmpty());
    QVERIFY(!fixture.Find<QPushButton>("GPX")->isEnabled());
    QCOMPARE(fixture.Find<QMenu>("ExifInfo")->title(),
             QString("Update Mapping Key      "));
    // The window still works: another photo reads.
    fixture.WritePhoto("here.jpg", rideridu::testing::NoGpsJpeg());
    window.browser().Reread();
    fixture.ClickFile("here.jpg");
    QCOMPARE(fixture.boxes.shown.size(), size_t{1});
    QVERIFY(fixture.Find<QPushButton>("GPX")->isEnabled());
  }

  void fileListShowsJpegsOfAnyCaseSortedAndFollowsTheFolder() {
    WindowFixture fixture;
    for (const char* name :
         {"b.JPG", "A.jpeg", "c.jpg", "notes.txt", "d.png"}) {
      fixture.WritePhoto(name, rideridu::testing::NoGpsJpeg());
    }
    QDir(fixture.photo_folder()).mkdir("Sub");
    rideridu::TMainForm& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    QCOMPARE(window.browser().FileNames(),
             (std::vector<std::string>{"A.jpeg", "b.JPG", "c.jpg"}));
    QCOMPARE(QDir::currentPath(), fixture.photo_folder());
    QCOMPARE(fixture.Find<QListWidget>("File001")->selectionMode(),
             QAbstractItemView::ExtendedSelection);

    // Double-clicking a subfolder opens it; PhotoFolder stays until a click.
    auto* levels = fixture.Find<QListWidget>("Dir001");
    const auto sub = levels->findItems("Sub", Qt::MatchEndsWith);
    QCOMPARE(sub.size(), 1);
    emit levels->itemActivated(sub.front());
    QCOMPARE(window.browser().Folder(), fixture.photo_folder() + "/Sub");
    QCOMPARE(QDir::currentPath(), fixture.photo_folder() + "/Sub");
    QVERIFY(window.PhotoFolder().isEmpty());

    // A folder that cannot be listed changes nothing.
    QVERIFY_THROWS_EXCEPTION(rideridu::FileError,
                             window.browser().OpenFolder("/no/such/folder"));
    QCOMPARE(window.browser().Folder(), fixture.photo_folder() + "/Sub");
    QCOMPARE(QDir::currentPath(), fixture.photo_folder() + "/Sub");
  }

  void markerButtonsSetMarkerType() {
    WindowFixture fixture;
    rideridu::TMainForm& window = fixture.Open();
    auto* rb10 = fixture.Find<QRadioButton>("RB10");
    QTest::mouseClick(rb10, Qt::LeftButton);
    QCOMPARE(window.MarkerType(), 10);
    QTest::mouseClick(rb10, Qt::LeftButton);  // already checked: no change
    QVERIFY(rb10->isChecked());
    QCOMPARE(window.MarkerType(), 10);
    window.MkrCheck(9);
    QVERIFY(fixture.Find<QRadioButton>("RB9")->isChecked());
    QCOMPARE(window.MarkerType(), 9);
    window.MkrCheck(12);
    QVERIFY(fixture.Find<QRadioButton>("RB9")->isChecked());
    QCOMPARE(window.MarkerType(), 9);
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
