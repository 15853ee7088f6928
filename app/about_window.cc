// The About window.
#include "app/about_window.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

#include "ui_about_window.h"

namespace rideridu {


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
  Ui::AboutWindow ui;
  ui.setupUi(window);
  // The texts beside the icon share one name, which the style sheet and the
  // tests know them by.
  for (QLabel* label :
       {ui.aboutTitle, ui.aboutVersion, ui.aboutDate, ui.aboutAuthors}) {
    label->setObjectName("AboutLabel");
  }
  ui.aboutVersion->setText("Version " RIDERIDU_VERSION);

  // The icon is drawn at its top left, unscaled.
  const QString icon_path = QDir(program_folder).filePath(kAboutIconFileName);
  QImageReader reader(icon_path);
  const QImage image = reader.read();
  QString error;
  if (image.isNull()) {
    error = QString("Cannot open file \"%1\". %2")
                .arg(QDir::toNativeSeparators(icon_path), reader.errorString());
  } else {
    ui.AboutIcon->setPixmap(QPixmap::fromImage(image));
  }
  // As wide as the window always was (fixed in the form); the height follows
  // the text.
  ui.AboutDescription->setText(AboutDescription() + "\n\n" + AboutOutputs());
  // A path breaks nowhere, so it has a line of its own.
  ui.AboutManual->setText(QDir::toNativeSeparators(manual_path));

  QObject::connect(ui.AboutClose, &QPushButton::clicked, window,
                   &QWidget::close);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);

  window->adjustSize();
  window->setFixedSize(window->sizeHint());
  window->move(main_window->geometry().center() - window->rect().center());
  window->show();
  return error;
}

}  // namespace rideridu
