// The program's own picture: a map pin stuck into a small landscape
// photograph. It serves as the window icon and inside icon.ico.
#ifndef RIDERIDU_PINS_GENERATOR_WINDOW_ICON_H_
#define RIDERIDU_PINS_GENERATOR_WINDOW_ICON_H_

#include <QImage>

namespace rideridu::pins {

// Draws the picture natively at `size` by `size` pixels (rather than
// scaling a large one down) so small sizes stay crisp.
QImage DrawWindowIcon(int size);

}  // namespace rideridu::pins

#endif  // RIDERIDU_PINS_GENERATOR_WINDOW_ICON_H_
