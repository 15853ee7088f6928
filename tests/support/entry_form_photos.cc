// The entry forms that real phones and cameras write, as builder photographs.
#include "tests/support/entry_form_photos.h"

namespace rideridu::testing {
namespace {

// A fresh photo on each call, so a case can replace or clear directories without touching the
// others.
Photo Positioned() { return GeotaggedPhoto(-33.856783, 151.215297, 12.5); }

std::vector<NamedPhoto> OneByteOrder() {
  std::vector<NamedPhoto> photos;

  Photo subsec = Positioned();
  subsec.ifd0.push_back(Ascii(0x9291, "935476"));
  subsec.exif.push_back(Ascii(0x9291, "935476"));
  subsec.exif.push_back(Ascii(0x9292, "93"));
  photos.push_back({"sub-second text", subsec});

  Photo ascii = Positioned();
  // Assigning drops the starting IFD0 entries. Ascii adds a NUL, so three letters make four bytes,
  // the most the value field can hold.
  ascii.ifd0 = {Ascii(0x010F, "DJI"), Ascii(0x0110, "QSS"),
                Ascii(0x0131, "8.0"), Ascii(0x0300, "LGE")};
  ascii.gps.push_back(Ascii(0x08, "06"));
  photos.push_back({"short ASCII held inline", ascii});

  Photo bytes = Positioned();
  // The length is passed because the text holds NULs: five letters of two bytes and a two-byte end
  // make 12.
  bytes.ifd0.push_back(
      Bytes(0x9C9B, 1, std::string("T\0i\0t\0l\0e\0\0\0", 12)));
  bytes.ifd0.push_back(Bytes(0x8897, 1, "ABCDEF"));
  bytes.exif.push_back(Bytes(0x9C9F, 1, std::string("S\0u\0b\0\0\0", 8)));
  photos.push_back({"BYTE arrays", bytes});

  Photo signed_rationals = Positioned();
  // In turn: both parts negative (11.265), a zero denominator, and the extremes of a signed 32-bit
  // number.
  signed_rationals.ifd0 = {
      SRationals(0x9201, {{-11265, -1000}}),
      SRationals(0x9203, {{5, 0}}),
      SRationals(0x9204, {{2147483647, -2147483648LL}}),
  };
  signed_rationals.exif.insert(signed_rationals.exif.end(),
                               signed_rationals.ifd0.begin(),
                               signed_rationals.ifd0.end());
  photos.push_back({"signed rationals", signed_rationals});

  Photo versions = Positioned();
  // With its NUL each text takes five bytes, so it moves out of the value field.
  versions.ifd0 = {Ascii(0x9000, "0230"), Ascii(0xA000, "0100")};
  versions.exif.insert(versions.exif.end(), versions.ifd0.begin(),
                       versions.ifd0.end());
  photos.push_back({"ASCII versions", versions});

  photos.push_back({"blank date-time", GeotaggedPhoto(-33.856783, 151.215297,
                                                      12.5, "Cam", "    ")});
  photos.push_back(
      {"date without time",
       GeotaggedPhoto(-33.856783, 151.215297, 12.5, "Cam", "2019:05:12")});

  Photo type_zero = Positioned();
  type_zero.ifd0 = {Ascii(0x010F, "Maker"), RawEntry(0x0131, 0, 0, 0)};
  photos.push_back({"type-0 entry", type_zero});

  Photo maker_note = Positioned();
  maker_note.exif.push_back(RawEntry(0x927C, 7, 100, 0xFFFFFF00));
  photos.push_back({"maker note past the file", maker_note});

  Photo gps_outside = Positioned();
  // With no GPS entries BuildTiff adds no pointer of its own, and it patches only pointers that
  // hold 0, so this one is written as given.
  gps_outside.gps.clear();
  gps_outside.ifd0.push_back(Longs(0x8825, {0x7FFFFF00}));
  photos.push_back({"GPS pointer past the segment, no position", gps_outside});
  return photos;
}

}  // namespace

std::vector<NamedPhoto> EntryFormPhotos() {
  std::vector<NamedPhoto> photos;
  for (bool intel : {true, false}) {
    for (NamedPhoto& p : OneByteOrder()) {
      // Numbers are encoded only when the photo is built, so the order can still be chosen here.
      // Entries given as bytes come out the same in both orders.
      p.photo.intel = intel;
      p.name += intel ? " (Intel)" : " (Motorola)";
      photos.push_back(std::move(p));
    }
  }
  return photos;
}

}  // namespace rideridu::testing
