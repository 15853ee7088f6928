// The window on a small screen at the display scale given in QT_SCALE_FACTOR
// (the test runs at 1, 1.5 and 2): on a screen of 1024 by 700 logical pixels
// it fits, and no control is clipped or cut off, at its first size, at its
// smallest and with a key panel open.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include "app/folder_browser.h"
#include "tests/app/window_fixture.h"

using rideridu::testing::WindowFixture;

namespace {

// The smallest screen the window is made for, in logical pixels.
constexpr QSize kScreen(1024, 700);

QString Describe(const QWidget* widget) {
  return widget->objectName().isEmpty()
             ? QString(widget->metaObject()->className())
             : widget->objectName();
}

// The width a control's text needs, or -1 for controls without one.
int TextWidthNeeded(const QWidget* widget) {
  if (auto* label = qobject_cast<const QLabel*>(widget)) {
    if (label->wordWrap() || label->text().isEmpty()) return -1;
    return label->fontMetrics().horizontalAdvance(label->text()) +
           2 * label->margin() + label->frameWidth() * 2;
  }
  if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    if (button->text().isEmpty()) return -1;
    return button->sizeHint().width();
  }
  return -1;
}

// Every visible control lies inside the window and inside its parent, and is
// wide enough for its text; what is wrong is listed.
QStringList ClippedControls(QWidget* window) {
  QStringList wrong;
  const QRect inside = window->rect();
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(window) || widget->isWindow()) continue;
    // Scrolled contents may lie beyond their viewport; that is what scrolls.
    if (widget->parentWidget() != nullptr &&
        widget->parentWidget()->objectName() == "qt_scrollarea_viewport") {
      continue;
    }
    if (widget->objectName().startsWith("qt_")) continue;
    const QRect rect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    if (!inside.contains(rect)) {
      wrong << QString("%1 outside the window").arg(Describe(widget));
      continue;
    }
    QWidget* parent = widget->parentWidget();
    if (parent != nullptr && parent != window &&
        !parent->rect().contains(widget->geometry())) {
      wrong << QString("%1 cut by %2").arg(Describe(widget), Describe(parent));
    }
    const int needed = TextWidthNeeded(widget);
    if (needed > widget->width()) {
      wrong << QString("%1 %2 wide for text of %3")
                   .arg(Describe(widget))
                   .arg(widget->width())
                   .arg(needed);
    }
    if (qobject_cast<QAbstractButton*>(widget) != nullptr &&
        widget->height() < widget->minimumSizeHint().height()) {
      wrong << QString("%1 too low").arg(Describe(widget));
    }
  }
  return wrong;
}

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void theScreenIsTheSmallOne() {
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), kScreen);
  }

  void theWindowFitsTheScreen() {
    WindowFixture fixture;
    rideridu::MainWindow& window = fixture.Open();
    const QRect screen = window.screen()->availableGeometry();
    QVERIFY2(screen.contains(window.frameGeometry()),
             qPrintable(QString("window %1,%2 %3x%4 on a screen of %5x%6")
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())
                            .arg(screen.width())
                            .arg(screen.height())));
    // Room for a title bar and a panel too.
    QVERIFY(window.minimumSize().height() <= kScreen.height() - 60);
    QVERIFY(window.minimumSize().width() <= kScreen.width());
  }

  void noControlIsClipped_data() {
    QTest::addColumn<QString>("size");
    QTest::newRow("first size") << "first";
    QTest::newRow("smallest") << "smallest";
    QTest::newRow("smallest with a key panel") << "panel";
  }

  void noControlIsClipped() {
    QFETCH(QString, size);
    WindowFixture fixture;
    fixture.WritePhoto("A photograph with a rather long name indeed.jpg",
                       rideridu::testing::NoGpsJpeg());
    rideridu::MainWindow& window = fixture.Open();
    window.browser().OpenFolder(fixture.photo_folder());
    if (size != "first") window.resize(window.minimumSize());
    if (size == "panel") window.EnterKey(window.google());
    QCoreApplication::processEvents();
    const QStringList wrong = ClippedControls(&window);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
    // The menu bar shows all its menus.
    auto* bar = window.findChild<QMenuBar*>("menuBar");
    for (QAction* menu : bar->actions()) {
      QVERIFY2(bar->actionGeometry(menu).right() < bar->width(),
               qPrintable(menu->text()));
    }
  }

  void theAboutWindowFitsTheScreen() {
    WindowFixture fixture;
    rideridu::MainWindow& window = fixture.Open();
    window.ShowAbout();
    auto* about = window.findChild<QWidget*>("AboutWindow");
    QVERIFY(about != nullptr);
    QVERIFY(about->frameGeometry().width() <= kScreen.width());
    QVERIFY(about->frameGeometry().height() <= kScreen.height());
    const QStringList wrong = ClippedControls(about);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
  }
};

// The offscreen screen is made kScreen logical pixels large at the scale
// factor the test runs with.
int main(int argc, char* argv[]) {
  rideridu::testing::UseOffscreenScreen(kScreen);
  QApplication app(argc, argv);
  LayoutTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "layout_test.moc"
