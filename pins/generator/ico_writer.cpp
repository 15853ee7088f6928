// Writes the icon container by hand: it is a 6-byte ICONDIR, one 16-byte
// ICONDIRENTRY per image, then each image's PNG data, all little-endian.
#include "ico_writer.h"

#include <QBuffer>
#include <QImageWriter>
#include <cstddef>
#include <cstdint>

namespace rideridu::pins {
namespace {

constexpr int kIconDirSize = 6;
constexpr int kIconDirEntrySize = 16;

void AppendU8(QByteArray& out, int value) {
  out.append(static_cast<char>(value & 0xff));
}

void AppendU16(QByteArray& out, int value) {
  AppendU8(out, value);
  AppendU8(out, value >> 8);
}

void AppendU32(QByteArray& out, std::uint32_t value) {
  AppendU16(out, static_cast<int>(value & 0xffff));
  AppendU16(out, static_cast<int>(value >> 16));
}

QByteArray EncodePng(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) return {};
  return png;
}

}  // namespace

QByteArray EncodeIco(const std::vector<QImage>& images) {
  std::vector<QByteArray> pngs;
  for (const QImage& image : images) {
    if (image.width() != image.height() || image.width() < 1 ||
        image.width() > 256) {
      return {};
    }
    pngs.push_back(EncodePng(image));
    if (pngs.back().isEmpty()) return {};
  }

  // ICONDIR: reserved 0, type 1 (icon), image count.
  QByteArray ico;
  AppendU16(ico, 0);
  AppendU16(ico, 1);
  AppendU16(ico, static_cast<int>(images.size()));

  // ICONDIRENTRY: width, height (0 stands for 256), colour count 0 (no
  // palette), reserved 0, planes 1, bits per pixel 32, data size, offset.
  std::uint32_t offset =
      kIconDirSize +
      kIconDirEntrySize * static_cast<std::uint32_t>(pngs.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int side = images[i].width() == 256 ? 0 : images[i].width();
    AppendU8(ico, side);
    AppendU8(ico, side);
    AppendU8(ico, 0);
    AppendU8(ico, 0);
    AppendU16(ico, 1);
    AppendU16(ico, 32);
    AppendU32(ico, static_cast<std::uint32_t>(pngs[i].size()));
    AppendU32(ico, offset);
    offset += static_cast<std::uint32_t>(pngs[i].size());
  }
  for (const QByteArray& png : pngs) ico.append(png);
  return ico;
}

}  // namespace rideridu::pins
