// A copied thumbnail keeps its picture and loses its metadata.
#include "output/jpeg_metadata.h"

#include <gtest/gtest.h>

#include <string>

namespace rideridu {
namespace {

std::string Segment(uint8_t marker, const std::string& payload) {
  const size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(marker),
                     static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         payload;
}

TEST(JpegMetadataTest, LeavesOutExifXmpIptcAndCommentsOnly) {
  const std::string soi = "\xFF\xD8";
  const std::string jfif = Segment(0xE0, std::string("JFIF\0\1\1", 7));
  const std::string icc = Segment(0xE2, "ICC_PROFILE");
  const std::string exif = Segment(0xE1, std::string("Exif\0\0GPS 48.1", 15));
  const std::string xmp = Segment(0xE1, "http://ns.adobe.com/xap/1.0/ <x/>");
  const std::string iptc = Segment(0xED, "Photoshop 3.0");
  const std::string comment = Segment(0xFE, "taken at home");
  const std::string tables = Segment(0xDB, "tables");
  // The image data may hold bytes that look like markers: it stays whole.
  const std::string data =
      Segment(0xDA, "scan") + std::string("\x12\xFF\x00\xFF\xE1\x34", 6) +
      "\xFF\xD9";
  EXPECT_EQ(StripJpegMetadata(soi + jfif + exif + icc + xmp + iptc + comment +
                              tables + data),
            soi + jfif + icc + tables + data);
  // Not a JPEG, or cut within its segments: as given.
  for (const std::string& odd :
       {std::string("PNG..."), soi + exif.substr(0, 6), std::string()}) {
    EXPECT_EQ(StripJpegMetadata(odd), odd);
  }
}

}  // namespace
}  // namespace rideridu
