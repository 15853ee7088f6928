// Drawing primitives shared by the marker icons and the window icon: a map pin
// (a glossy round head on a tapering needle) and a filled dot.
#ifndef RIDERIDU_PINS_GENERATOR_PIN_SHAPES_H_
#define RIDERIDU_PINS_GENERATOR_PIN_SHAPES_H_

#include <QColor>
#include <QPainter>
#include <QPointF>

namespace rideridu::pins {

// The colours of one marker: the body, the thin rim around it, and the
// highlight that gives the head its shine.
struct MarkerColours {
  QColor body;
  QColor rim;
  QColor highlight;
};

// A filled circle with a rim and a soft highlight, centred on `centre`.
void DrawDot(QPainter& painter, QPointF centre, qreal radius,
             const MarkerColours& colours);

// A map pin whose needle ends exactly at `tip`; the needle may lean in any
// direction, so the same pin stands upright on the map and slants on the
// window icon.
void DrawPin(QPainter& painter, QPointF head_centre, qreal head_radius,
             QPointF tip, const MarkerColours& colours);

}  // namespace rideridu::pins

#endif  // RIDERIDU_PINS_GENERATOR_PIN_SHAPES_H_
