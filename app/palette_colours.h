// The window's own colours, in two sets picked by the palette's lightness, so
// headings, the listing's kinds and the list backgrounds read on a light and
// on a dark desktop theme alike.
#pragma once

#include <QColor>
#include <QPalette>
#include <optional>

namespace rideridu {

// A listing line that is no entry but the error of the file clicked.
inline constexpr int kKindError = -1;

// Whether `palette` draws dark text on light ground.
bool IsLightPalette(const QPalette& palette);

// The text colour of a listing kind on `palette`, or none for kinds drawn in
// the list's own colour.
std::optional<QColor> KindColour(int kind, const QPalette& palette);

struct WindowColours {
  QColor heading;  // the captions above the lists and the choices
  QColor path_off;
  QColor path_on;
  QColor listing_base;
  QColor drives_base;
  QColor folders_base;
  QColor files_base;
};
WindowColours ColoursFor(const QPalette& palette);

// The contrast ratio of two colours (1 to 21), as the web's accessibility
// guidelines count it; 4.5 reads as body text.
double ContrastRatio(const QColor& a, const QColor& b);

}  // namespace rideridu
