// A JPEG stream without its metadata: what a thumbnail copied from a photo
// must not carry (Exif with a position, XMP, IPTC, comments).
#pragma once

#include <string>

namespace rideridu {

// `jpeg` with every APP1 and APP3 to APP15 segment and every comment before
// the image data left out; JFIF (APP0) and the colour profile (APP2) stay,
// and so does the image data byte for byte. A stream that is no JPEG, or is
// cut short within its segments, comes back as it was given.
std::string StripJpegMetadata(std::string jpeg);

}  // namespace rideridu
