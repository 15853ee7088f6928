// The About window.
#include "app/about_window.h"

#include <QDir>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>

namespace rideridu {

namespace {

QLabel* AddLabel(QGridLayout* layout, const QString& text, int row) {
  auto* label = new QLabel(text);
  label->setObjectName("AboutLabel");
  layout->addWidget(label, row, 1);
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

QString AboutOutputs() {
  return "It also writes an Open map page that needs no key, a GPX file of "
         "waypoints, a KML file and a GeoJSON file (File menu).\n\n"
         "The manual (F1):";
}

QString ShowAboutWindow(QWidget* main_window, const QString& program_folder,
                        const QString& manual_path) {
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
  QFont font("Arial");
  font.setPointSize(10);
  window->setFont(font);

  auto* outer = new QVBoxLayout(window);
  outer->setContentsMargins(8, 8, 8, 8);
  auto* frame = new QFrame;
  frame->setObjectName("AboutFrame");
  frame->setFrameShape(QFrame::Box);
  frame->setLineWidth(2);
  outer->addWidget(frame);
  auto* grid = new QGridLayout(frame);
  grid->setContentsMargins(16, 8, 16, 12);
  grid->setHorizontalSpacing(12);
  grid->setColumnStretch(1, 1);

  auto* title = new QLabel("Rideridu");
  title->setObjectName("AboutLabel");
  QFont title_font = font;
  title_font.setPointSize(14);
  title_font.setBold(true);
  title_font.setUnderline(true);
  title->setFont(title_font);
  title->setAlignment(Qt::AlignCenter);
  grid->addWidget(title, 0, 0, 1, 2);

  // The icon is drawn at its top left, unscaled.
  auto* icon = new QLabel;
  icon->setObjectName("AboutIcon");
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
  grid->addWidget(icon, 1, 0, 4, 1);
  AddLabel(grid, "Version " RIDERIDU_VERSION, 1);
  AddLabel(grid, "September 30, 2023", 2);
  AddLabel(grid, "by the Rideridu developers", 3);
  grid->setRowStretch(4, 1);

  auto* description = new QLabel(AboutDescription() + "\n\n" + AboutOutputs());
  description->setObjectName("AboutDescription");
  description->setWordWrap(true);
  description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  description->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // As wide as the window always was; the height follows the text.
  description->setFixedWidth(260);
  grid->addWidget(description, 5, 0, 1, 2);
  // A path breaks nowhere, so it has a line of its own.
  auto* manual = new QLabel(QDir::toNativeSeparators(manual_path));
  manual->setObjectName("AboutManual");
  manual->setTextInteractionFlags(Qt::TextSelectableByMouse);
  grid->addWidget(manual, 6, 0, 1, 2);

  auto* close = new QPushButton("Close");
  close->setObjectName("AboutClose");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  outer->addLayout(buttons);
  QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);

  window->adjustSize();
  window->setFixedSize(window->sizeHint());
  window->move(main_window->geometry().center() - window->rect().center());
  window->show();
  return error;
}

}  // namespace rideridu
