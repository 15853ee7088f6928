// The window test fixture and its photographs.
#include "tests/app/window_fixture.h"

#include <QFile>
#include <QListWidget>
#include <QTest>
#include <fstream>
#include <sstream>

#include "tests/support/exif_builder.h"

namespace rideridu::testing {

WindowFixture::WindowFixture() : start_dir_(QDir::currentPath()) {}

WindowFixture::~WindowFixture() {
  window_.reset();
  QDir::setCurrent(start_dir_);
}

TMainForm& WindowFixture::Open() {
  window_.reset();
  QDir::setCurrent(program_.path());
  window_ = std::make_unique<TMainForm>(
      boxes, AppFolders{program_.path(), user_.path(), program_.path()});
  window_->SetProgressDelay(0);
  window_->show();
  return *window_;
}

void WindowFixture::Close() { window_->close(); }

void WindowFixture::ClickFile(const QString& name) {
  auto* list = Find<QListWidget>("File001");
  const auto items = list->findItems(name, Qt::MatchExactly);
  QTEST_ASSERT(items.size() == 1);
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
