// A main window created with fresh program and user folders, beside a folder
// of photos built for the test.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "tests/app/recording_boxes.h"

namespace rideridu::testing {

class WindowFixture {
 public:
  WindowFixture();
  ~WindowFixture();

  // Creates the window, started from the program folder; a window made before
  // is destroyed first (as at the end of a run).
  MainWindow& Open();
  // The same without a folder of the user's own (the one found was refused).
  MainWindow& OpenWithoutUserFolder();
  void Close();

  template <typename T>
  T* Find(const char* name) {
    return window_->findChild<T*>(name);
  }
  // Clicks the file list's entry `name` with the mouse.
  void ClickFile(const QString& name);
  void WritePhoto(const std::string& name, const std::string& bytes);
  void WriteProgramFile(const char* name, const std::string& bytes);
  // The settings and key files live in the user's folder.
  void WriteUserFile(const char* name, const std::string& bytes);
  std::string ReadUserFile(const char* name) const;

  QString program_folder() const { return program_.path(); }
  QString user_folder() const { return user_.path(); }
  QString photo_folder() const { return photos_.path(); }
  RecordingBoxes boxes;

 private:
  MainWindow& OpenWith(const QString& user_folder);

  QString start_dir_;
  QTemporaryDir program_;
  QTemporaryDir user_;
  QTemporaryDir photos_;
  std::unique_ptr<MainWindow> window_;
};

// Photographs for the tests: a geotagged one, one without GPS, one without
// Exif.
std::string GeotaggedJpeg(double latitude, double longitude);
std::string NoGpsJpeg();
std::string NoExifJpeg();
std::string PanasonicJpeg();

// Makes the offscreen screen `logical` pixels large at the scale factor of
// QT_SCALE_FACTOR; call before the application is made.
void UseOffscreenScreen(QSize logical);

// The bytes of a file the window wrote; empty when there is none.
std::string ReadFileAt(const QString& path);

}  // namespace rideridu::testing
