// Draws the dot and the map pin with antialiased paths and gradients.
#include "pin_shapes.h"

#include <QLineF>
#include <QLinearGradient>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>
#include <algorithm>

namespace rideridu::pins {
namespace {

// A radial gradient lit from the upper left, so dots and heads read as
// small glossy balls rather than flat discs.
QRadialGradient BallGradient(QPointF centre, qreal radius,
                             const MarkerColours& colours) {
  const QPointF light = centre + QPointF(-radius * 0.35, -radius * 0.4);
  QRadialGradient gradient(light, radius * 1.45, light);
  gradient.setColorAt(0.0, colours.highlight);
  gradient.setColorAt(0.45, colours.body);
  gradient.setColorAt(1.0, colours.body.darker(135));
  return gradient;
}

void DrawBall(QPainter& painter, QPointF centre, qreal radius,
              const MarkerColours& colours, qreal rim_width) {
  painter.setPen(QPen(colours.rim, rim_width));
  painter.setBrush(BallGradient(centre, radius, colours));
  // The rim is stroked on the circle's edge; pull the circle in by half
  // the pen so the whole ball stays inside `radius`.
  const qreal r = radius - rim_width / 2;
  painter.drawEllipse(centre, r, r);
}

}  // namespace

void DrawDot(QPainter& painter, QPointF centre, qreal radius,
             const MarkerColours& colours) {
  // Flat with only a faint top-to-bottom shade, so a dot never looks like
  // a pin's glossy head without its needle.
  painter.save();
  const qreal rim_width = std::max(1.0, radius / 7);
  QLinearGradient shade(centre - QPointF(0, radius),
                        centre + QPointF(0, radius));
  shade.setColorAt(0.0, colours.body.lighter(112));
  shade.setColorAt(1.0, colours.body.darker(112));
  painter.setPen(QPen(colours.rim, rim_width));
  painter.setBrush(shade);
  const qreal r = radius - rim_width / 2;
  painter.drawEllipse(centre, r, r);
  painter.restore();
}

void DrawPin(QPainter& painter, QPointF head_centre, qreal head_radius,
             QPointF tip, const MarkerColours& colours) {
  painter.save();

  // The needle: a narrow wedge from under the head to the tip, shaded
  // across its width like a steel rod.
  const QLineF axis(head_centre, tip);
  const QPointF along = (tip - head_centre) / axis.length();
  const QPointF across(-along.y(), along.x());
  const qreal base_half_width = std::max(1.2, head_radius * 0.17);
  const QPointF base = head_centre + along * (head_radius * 0.5);
  QPolygonF needle;
  needle << base + across * base_half_width << tip
         << base - across * base_half_width;
  QLinearGradient steel(base + across * base_half_width,
                        base - across * base_half_width);
  steel.setColorAt(0.0, QColor(0x4a, 0x4e, 0x55));
  steel.setColorAt(0.45, QColor(0xb8, 0xbd, 0xc4));
  steel.setColorAt(1.0, QColor(0x35, 0x38, 0x3d));
  painter.setPen(QPen(QColor(0x2a, 0x2d, 0x31, 200), 0.5));
  painter.setBrush(steel);
  painter.drawPolygon(needle);

  DrawBall(painter, head_centre, head_radius, colours,
           std::max(1.0, head_radius / 7));

  // A small specular spot makes even the black and white heads look round.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 200));
  const qreal spot = head_radius * 0.22;
  painter.drawEllipse(
      head_centre + QPointF(-head_radius * 0.38, -head_radius * 0.38), spot,
      spot * 0.8);

  painter.restore();
}

}  // namespace rideridu::pins
