// Draws the dots and pins in each marker colour.
#include "marker_icons.h"

#include <QPainter>

#include "pin_shapes.h"

namespace rideridu::pins {
namespace {

enum class Shape { kDot, kPin };

struct MarkerLook {
  const char* file_name;
  Shape shape;
  MarkerColours colours;
};

// White gets a grey rim so it shows on pale map tiles; black gets a light
// rim so it shows on satellite and night styles.
const MarkerColours kRed{QColor(0xe5, 0x39, 0x35), QColor(0x8e, 0x1b, 0x18),
                         QColor(0xff, 0xb0, 0xa8)};
const MarkerColours kBlue{QColor(0x1e, 0x78, 0xe0), QColor(0x0b, 0x3f, 0x86),
                          QColor(0xa8, 0xd4, 0xff)};
const MarkerColours kGreen{QColor(0x2e, 0xa0, 0x43), QColor(0x14, 0x5a, 0x22),
                           QColor(0xb4, 0xf0, 0xb8)};
const MarkerColours kYellow{QColor(0xfb, 0xd0, 0x2a), QColor(0x8a, 0x6a, 0x00),
                            QColor(0xff, 0xf8, 0xd0)};
const MarkerColours kWhite{QColor(0xf4, 0xf4, 0xf4), QColor(0x70, 0x70, 0x70),
                           QColor(0xff, 0xff, 0xff)};
const MarkerColours kBlack{QColor(0x20, 0x20, 0x22), QColor(0xd8, 0xd8, 0xd8),
                           QColor(0x78, 0x78, 0x7e)};

const MarkerLook kMarkerLooks[] = {
    {"red-dot.png", Shape::kDot, kRed},
    {"blue-dot.png", Shape::kDot, kBlue},
    {"grn-dot.png", Shape::kDot, kGreen},
    {"yel-dot.png", Shape::kDot, kYellow},
    {"red-pin.png", Shape::kPin, kRed},
    {"blue-pin.png", Shape::kPin, kBlue},
    {"grn-pin.png", Shape::kPin, kGreen},
    {"yel-pin.png", Shape::kPin, kYellow},
    {"white-dot.png", Shape::kDot, kWhite},
    {"black-dot.png", Shape::kDot, kBlack},
    {"white-pin.png", Shape::kPin, kWhite},
    {"black-pin.png", Shape::kPin, kBlack},
};

QImage DrawMarker(const MarkerLook& look) {
  QImage image(kMarkerIconSize, kMarkerIconSize,
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal middle = kMarkerIconSize / 2.0;
  if (look.shape == Shape::kDot) {
    DrawDot(painter, QPointF(middle, middle), 8.5, look.colours);
  } else {
    // Map pages anchor an icon at its bottom centre, so the needle's tip
    // sits there: it is the point that marks the place.
    DrawPin(painter, QPointF(middle, 9.5), 8.5,
            QPointF(middle, kMarkerIconSize - 0.5), look.colours);
  }
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

std::vector<MarkerIcon> DrawMarkerIcons() {
  std::vector<MarkerIcon> icons;
  for (const MarkerLook& look : kMarkerLooks) {
    icons.push_back({QString::fromLatin1(look.file_name), DrawMarker(look)});
  }
  return icons;
}

}  // namespace rideridu::pins
