// The two colour sets of the window.
#include "app/palette_colours.h"

#include <algorithm>
#include <cmath>

#include "exif/photo_listing.h"

namespace rideridu {

// Picks between a light and a dark colour set by comparing the lightness of a palette's base and
// text colours, and measures the contrast of two colours. KindColour and ColoursFor both ask
// IsLightPalette, so one palette gets its colours from one set throughout. Equal lightness counts
// as light.
bool IsLightPalette(const QPalette& palette) {
  return palette.color(QPalette::Base).lightness() >=
         palette.color(QPalette::Text).lightness();
}

std::optional<QColor> KindColour(int kind, const QPalette& palette) {
  const bool light = IsLightPalette(palette);
  switch (kind) {
    case kKindPrimary:
      return light ? QColor(0, 0, 128) : QColor(140, 180, 255);  // navy
    case kKindGps:
      return light ? QColor(128, 0, 0) : QColor(255, 150, 140);  // maroon
    case kKindMakerNote:
      return light ? QColor(96, 96, 0) : QColor(215, 215, 110);  // olive
    case kKindError:
      return light ? QColor(176, 0, 32) : QColor(255, 110, 120);
    default:
      return std::nullopt;
  }
}

WindowColours ColoursFor(const QPalette& palette) {
  if (IsLightPalette(palette)) {
    // The values follow the field order of WindowColours, so reordering its fields would swap
    // colours without a compile error.
    return {QColor(0, 0, 128),     QColor(0, 0, 255),     QColor(200, 0, 0),
            QColor(228, 255, 255), QColor(224, 255, 255), QColor(255, 255, 224),
            QColor(255, 232, 224)};
  }
  // The same hues, as tints a light text reads on.
  return {QColor(150, 185, 255), QColor(120, 165, 255), QColor(255, 120, 120),
          QColor(28, 48, 48),    QColor(30, 46, 50),    QColor(46, 46, 28),
          QColor(52, 38, 34)};
}

// The order of the arguments does not matter. Black and white give (1 + 0.05) / (0 + 0.05) = 21,
// two equal colours give 1.
double ContrastRatio(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& colour) {
    auto channel = [](double value) {
      return value <= 0.03928 ? value / 12.92
                              : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace rideridu
