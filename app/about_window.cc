// The About window, laid out in code at fixed positions.
#include "app/about_window.h"

#include <QDir>
#include <QFont>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

namespace rideridu {

namespace {

QLabel* AddLabel(QWidget* window, const QString& text, int left, int top) {
  auto* label = new QLabel(text, window);
  label->setObjectName("AboutLabel");
  label->move(left, top);
  label->adjustSize();
  return label;
}

}  // namespace

QString AboutDescription() {
  return QStringLiteral(
             "Rideridu is a utility for creating Google Maps and Bing Maps "
             "based on the GPS data") +
         " contained in a folder of digital photographs." + "\n\n" +
         "A marker icon indicates the location where each photograph was "
         "taken. " +
         "\n\n" +
         "Maps are automatically scaled to the maximum size that will "
         "accommodate all the GPS" +
         " latitude and longitude data" + "\n\n" +
         "If none of the photographs in the folder contains GPS data, no map "
         "is produced.";
}

QString ShowAboutWindow(QWidget* main_window, const QString& program_folder) {
  // One About window: asked for again, the open one comes to the front.
  if (auto* open = main_window->findChild<QWidget*>(
          "AboutWindow", Qt::FindDirectChildrenOnly)) {
    open->show();
    open->raise();
    open->activateWindow();
    return QString();
  }
  // A tool window of the main window stays above it.
  auto* window = new QWidget(
      main_window, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  window->setObjectName("AboutWindow");
  window->setWindowTitle("About Rideridu");
  window->resize(320, 420);
  QPalette palette = window->palette();
  palette.setColor(QPalette::Window, QColor(223, 223, 223));
  window->setPalette(palette);
  window->setAutoFillBackground(true);
  QFont font("Arial");
  font.setPointSize(10);
  window->setFont(font);

  auto* frame = new QFrame(window);
  frame->setGeometry(0, -2, 304, 380);
  frame->setStyleSheet(
      "QFrame { background: rgb(223,223,223);"
      " border: 2px solid rgb(128,128,128); }");

  // The icon is drawn at its top left, unscaled, in a 105 by 105 area.
  auto* icon = new QLabel(window);
  icon->setObjectName("AboutIcon");
  icon->setGeometry(20, 48, 105, 105);
  icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const QString icon_path = QDir(program_folder).filePath(kAboutIconFileName);
  QImageReader reader(icon_path);
  const QImage image = reader.read();
  QString error;
  if (image.isNull()) {
    error = QString("Cannot open file \"%1\". %2")
                .arg(QDir::toNativeSeparators(icon_path), reader.errorString());
  } else {
    icon->setPixmap(QPixmap::fromImage(image));
  }

  QLabel* title = AddLabel(window, "Rideridu", 70, 2);
  QFont title_font = font;
  title_font.setPointSize(14);
  title_font.setBold(true);
  title_font.setUnderline(true);
  title->setFont(title_font);
  title->adjustSize();
  AddLabel(window, "Version 2.06", 100, 40);
  AddLabel(window, "September 30, 2023", 100, 60);
  AddLabel(window, "by the Rideridu developers", 100, 80);

  auto* description = new QLabel(AboutDescription(), window);
  description->setObjectName("AboutDescription");
  description->setGeometry(20, 138, 260, 228);
  description->setWordWrap(true);
  description->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* close = new QPushButton("Close", window);
  close->setObjectName("AboutClose");
  close->setGeometry(212, 386, 88, 28);
  QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);

  window->move(main_window->geometry().center() - window->rect().center());
  window->show();
  return error;
}

}  // namespace rideridu
