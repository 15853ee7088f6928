// Packs images into a Windows icon (.ico) file with PNG-compressed entries.
#ifndef RIDERIDU_PINS_GENERATOR_ICO_WRITER_H_
#define RIDERIDU_PINS_GENERATOR_ICO_WRITER_H_

#include <QByteArray>
#include <QImage>
#include <vector>

namespace rideridu::pins {

// Returns the .ico bytes holding `images` in the given order (readers that
// take one picture take the first). Each image must be square, 1 to 256
// pixels wide; returns an empty array otherwise.
QByteArray EncodeIco(const std::vector<QImage>& images);

}  // namespace rideridu::pins

#endif  // RIDERIDU_PINS_GENERATOR_ICO_WRITER_H_
