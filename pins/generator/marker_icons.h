// The twelve 32 by 32 marker icons that the map pages and the window's
// marker previews show, with the file names the pages refer to.
#ifndef RIDERIDU_PINS_GENERATOR_MARKER_ICONS_H_
#define RIDERIDU_PINS_GENERATOR_MARKER_ICONS_H_

#include <QImage>
#include <QString>
#include <vector>

namespace rideridu::pins {

inline constexpr int kMarkerIconSize = 32;

struct MarkerIcon {
  QString file_name;
  QImage image;
};

// In marker-type order (0 red dot ... 11 black pin).
std::vector<MarkerIcon> DrawMarkerIcons();

}  // namespace rideridu::pins

#endif  // RIDERIDU_PINS_GENERATOR_MARKER_ICONS_H_
