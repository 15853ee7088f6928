// The window test fixture and its photographs.
#include "tests/app/window_fixture.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>

#include "tests/support/exif_builder.h"

namespace rideridu::testing {

// Runs a real main window against temporary program, user and photo folders, and builds the
// photographs fed to it. Both ways of opening lead to OpenWith, which destroys an earlier window,
// makes the program folder current and shows a new window; the destructor puts the starting
// directory back. Files written through the fixture land in those folders, and results are read
// back from disk. The offscreen screen is set through the environment, so that must come before
// the application is made.
WindowFixture::WindowFixture() : start_dir_(QDir::currentPath()) {}

WindowFixture::~WindowFixture() {
  // The window is destroyed while the program folder is still current and all three folders exist;
  // leaving the folder comes next, before its removal.
  window_.reset();
  QDir::setCurrent(start_dir_);
}

MainWindow& WindowFixture::Open() { return OpenWith(user_.path()); }

MainWindow& WindowFixture::OpenWithoutUserFolder() { return OpenWith({}); }

MainWindow& WindowFixture::OpenWith(const QString& user_folder) {
  // Reset first: assigning alone would construct the new window while the old one still lived, and
  // the old one's destructor would run after it.
  window_.reset();
  QDir::setCurrent(program_.path());
  window_ = std::make_unique<MainWindow>(
      boxes, AppFolders{program_.path(), user_folder, program_.path()});
  window_->SetProgressDelay(0);
  window_->show();
  return *window_;
}

// Needs an open window. The object stays alive after closing, until the next opening or the end of
// the fixture.
void WindowFixture::Close() { window_->close(); }

void WindowFixture::ClickFile(const QString& name) {
  auto* list = Find<QListWidget>("fileList");
  const auto items = list->findItems(name, Qt::MatchExactly);
  QTEST_ASSERT(items.size() == 1);
  // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not to
  // the list itself.
  const QRect rect = list->visualItemRect(items.front());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

void WindowFixture::WritePhoto(const std::string& name,
                               const std::string& bytes) {
  WriteFile(std::filesystem::path(photos_.path().toStdString()) / name, bytes);
}

void WindowFixture::WriteProgramFile(const char* name,
                                     const std::string& bytes) {
  WriteFile(std::filesystem::path(program_.path().toStdString()) / name, bytes);
}

void WindowFixture::WriteUserFile(const char* name, const std::string& bytes) {
  WriteFile(std::filesystem::path(user_.path().toStdString()) / name, bytes);
}

std::string WindowFixture::ReadUserFile(const char* name) const {
  return ReadFileAt(user_.path() + "/" + name);
}

void UseOffscreenScreen(QSize logical) {
  // The file wants physical pixels: 800 logical at a factor of 1.5 is written as 1200.
  const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
  // Static, so that the file outlives this call and is still there when the application loads its
  // platform plugin.
  static QTemporaryDir config;
  const QString path = config.filePath("screens.json");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(QString(R"({"screens": [{"name": "test", "x": 0, "y": 0,
      "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,
      "dpr": 1}]})")
                 .arg(qRound(logical.width() * scale))
                 .arg(qRound(logical.height() * scale))
                 .toUtf8());
  file.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toUtf8());
}

std::string ReadFileAt(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string GeotaggedJpeg(double latitude, double longitude) {
  return BuildJpeg(GeotaggedPhoto(latitude, longitude, 12.5, "Test Camera"));
}

std::string NoGpsJpeg() {
  Photo photo;
  photo.ifd0 = {Ascii(0x010F, "Maker"), Ascii(0x0110, "No GPS Camera")};
  return BuildJpeg(photo);
}

std::string NoExifJpeg() {
  // A JFIF photograph with no Exif segment at all.
  Photo photo;
  photo.jfif_length = 16;
  std::string bytes = BuildJpeg(photo);
  // The replacement has the same four bytes of length, so the segment's size and all that follows
  // stay valid.
  const size_t exif = bytes.find("Exif");
  if (exif == std::string::npos) return bytes;
  // Turn the Exif segment into an unrelated APP1 payload.
  bytes.replace(exif, 4, "Xmpx");
  return bytes;
}

std::string PanasonicJpeg() {
  Photo photo = GeotaggedPhoto(51.5, -0.12, std::nullopt, "DMC-FZ30");
  photo.ifd0.insert(photo.ifd0.begin(), Ascii(0x010F, "Panasonic"));
  photo.panasonic = {Ascii(0x0069, "United Kingdom"), Ascii(0x006D, "London")};
  return BuildJpeg(photo);
}

}  // namespace rideridu::testing
