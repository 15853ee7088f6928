// rideridu-pins-generator: draws the marker icons, the window icon and
// icon.ico into the folder given on the command line (normally pins/).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>
#include <vector>

#include "ico_writer.h"
#include "marker_icons.h"
#include "window_icon.h"

namespace {

bool SavePng(const QImage& image, const QString& path) {
  if (image.save(path, "png")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

bool SaveBytes(const QByteArray& bytes, const QString& path) {
  QFile file(path);
  // EncodeIco returns an empty array for an image it refuses or cannot encode. Testing that first
  // keeps open(), which truncates, from emptying an icon.ico left by an earlier run. The flush
  // brings a write error still held in the buffer into the result.
  if (!bytes.isEmpty() && file.open(QIODevice::WriteOnly) &&
      file.write(bytes) == bytes.size() && file.flush()) {
    return true;
  }
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // The folder must exist beforehand; nothing here creates it.
  if (!out.exists()) {
    std::fprintf(stderr, "no such folder: %s\n", argv[1]);
    return 1;
  }

  bool ok = true;
  for (const auto& icon : rideridu::pins::DrawMarkerIcons()) {
    // The save stands left of &&, so it runs even when ok is already false: each failure is
    // reported, the remaining files are still written, and one failure is enough to make the exit
    // code 1.
    ok = SavePng(icon.image, out.filePath(icon.file_name)) && ok;
  }
  ok = SavePng(rideridu::pins::DrawWindowIcon(64),
               out.filePath("window-icon.png")) &&
       ok;
  // 64 first: the About window shows the first picture of the file.
  const std::vector<QImage> ico_images = {rideridu::pins::DrawWindowIcon(64),
                                          rideridu::pins::DrawWindowIcon(32),
                                          rideridu::pins::DrawWindowIcon(16)};
  ok = SaveBytes(rideridu::pins::EncodeIco(ico_images),
                 out.filePath("icon.ico")) &&
       ok;
  return ok ? 0 : 1;
}
