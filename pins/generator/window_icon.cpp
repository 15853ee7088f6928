// Draws the window icon on a 64-unit canvas scaled to the requested size.
#include "window_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "pin_shapes.h"

namespace rideridu::pins {
namespace {

// Paints back to front, so each shape covers what lies beneath: the tilted print with its
// landscape, then the pin's contact shadow, then the pin. Positions are in canvas units, and one
// painter scale turns them into pixels, so at size 16 a unit is a quarter of a pixel.
// DrawPhotograph works in its own shifted and rotated coordinates and must restore the painter,
// because the pin is placed in plain canvas coordinates.
constexpr qreal kCanvas = 64.0;

// A landscape snapshot: sky, sun, two hills, in a white print border.
void DrawPhotograph(QPainter& painter) {
  painter.save();
  painter.translate(29, 37);
  painter.rotate(-9);
  // Centred on the origin so that the rotation turns the print about its own middle, which lands
  // at (29, 37).
  const QRectF print(-25, -20, 50, 40);
  const QRectF picture = print.adjusted(3.5, 3.5, -3.5, -3.5);

  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 70));
  painter.drawRoundedRect(print.translated(1.6, 2.0), 1.5, 1.5);

  painter.setPen(QPen(QColor(0x9e, 0xa4, 0xab), 0.8));
  painter.setBrush(QColor(0xfd, 0xfd, 0xfb));
  painter.drawRoundedRect(print, 1.5, 1.5);

  painter.setClipRect(picture);
  QLinearGradient sky(picture.topLeft(), picture.bottomLeft());
  sky.setColorAt(0.0, QColor(0x3f, 0x8f, 0xe0));
  sky.setColorAt(1.0, QColor(0xb8, 0xde, 0xff));
  painter.setPen(Qt::NoPen);
  painter.setBrush(sky);
  painter.drawRect(picture);

  painter.setBrush(QColor(0xff, 0xd5, 0x4f));
  painter.drawEllipse(QPointF(picture.left() + 9, picture.top() + 8), 4.5, 4.5);

  // A quadratic curve stays below its control point: this one is at y -7.5, yet the crest reaches
  // only about -0.3. The near hill crests at about 4, so the far one shows above it.
  QPainterPath far_hill;
  far_hill.moveTo(picture.left(), picture.bottom() - 9);
  far_hill.quadTo(picture.left() + 14, picture.top() + 9, picture.right() - 6,
                  picture.bottom() - 10);
  far_hill.lineTo(picture.right(), picture.bottom());
  far_hill.lineTo(picture.left(), picture.bottom());
  far_hill.closeSubpath();
  painter.setBrush(QColor(0x5d, 0xa8, 0x5a));
  painter.drawPath(far_hill);

  QPainterPath near_hill;
  near_hill.moveTo(picture.left(), picture.bottom() - 3);
  near_hill.quadTo(picture.center().x() + 6, picture.bottom() - 19,
                   picture.right(), picture.bottom() - 8);
  near_hill.lineTo(picture.right(), picture.bottom());
  near_hill.lineTo(picture.left(), picture.bottom());
  near_hill.closeSubpath();
  painter.setBrush(QColor(0x2e, 0x7d, 0x32));
  painter.drawPath(near_hill);

  // Also lifts the clip, which would otherwise cut off the pin's head above the picture.
  painter.restore();
}

}  // namespace

QImage DrawWindowIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / kCanvas, size / kCanvas);

  DrawPhotograph(painter);

  // The pin leans a little, as if pushed into the print by hand; a soft
  // shadow where it enters the photograph anchors it there.
  const QPointF tip(36, 36);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 60));
  painter.drawEllipse(tip + QPointF(1.5, 0.5), 3.0, 1.6);
  const MarkerColours red{QColor(0xe5, 0x39, 0x35), QColor(0x8e, 0x1b, 0x18),
                          QColor(0xff, 0xb0, 0xa8)};
  DrawPin(painter, QPointF(45, 14), 12, tip, red);

  // Painting must finish before the image is converted from premultiplied to straight alpha.
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace rideridu::pins
