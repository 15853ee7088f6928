// The Open map's thumbnails: copied from the photograph when it carries one,
// otherwise decoded at a reduced scale with libjpeg-turbo (or libheif), turned
// upright and boxed down to 256 pixels on the long side.
#include "output/thumbnail_decode.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/file_error.h"
#include "exif/byte_source.h"
#include "exif/container_finds.h"
#include "exif/exif_walk.h"
#include "exif/ifd_entry.h"
#include "exif/photo_reader.h"
#include "output/jpeg_metadata.h"

#ifdef RIDERIDU_HAVE_LIBHEIF
#include "output/heif_library.h"
#endif

namespace rideridu {
namespace {

namespace fs = std::filesystem;

// Photographs larger than this are not decoded for a thumbnail.
constexpr int64_t kMaxDecodedFileBytes = 256 << 20;
constexpr int64_t kMaxDecodedPixels = kMaxThumbnailDecodeBytes / 3;
// An embedded thumbnail larger than this is no thumbnail.
constexpr uint64_t kMaxEmbeddedBytes = 1 << 20;
constexpr int kJpegQuality = 80;

struct Rgb {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // 3 bytes a pixel, rows without padding
};

// A decode's outcome: a picture, nothing (not decodable), or too large.
struct Decoded {
  std::optional<Rgb> picture;
  bool too_large = false;
};

bool IsJpeg(std::string_view bytes) {
  return bytes.size() > 4 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
         static_cast<uint8_t>(bytes[1]) == 0xD8;
}

// Each target pixel is the mean of the source pixels its box covers.
Rgb BoxResample(const Rgb& in, int width, int height) {
  Rgb out{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    const int y0 = static_cast<int>(int64_t(y) * in.height / height);
    const int y1 = std::max<int>(
        y0 + 1, static_cast<int>(int64_t(y + 1) * in.height / height));
    for (int x = 0; x < width; ++x) {
      const int x0 = static_cast<int>(int64_t(x) * in.width / width);
      const int x1 = std::max<int>(
          x0 + 1, static_cast<int>(int64_t(x + 1) * in.width / width));
      uint32_t sum[3] = {0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* p = &in.pixels[(size_t(sy) * in.width + x0) * 3];
        for (int sx = x0; sx < x1; ++sx, p += 3) {
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
        }
      }
      const uint32_t n = uint32_t(y1 - y0) * uint32_t(x1 - x0);
      uint8_t* o = &out.pixels[(size_t(y) * width + x) * 3];
      for (int c = 0; c < 3; ++c)
        o[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

// The picture with its long side brought down to kThumbnailLongSide (a
// smaller picture stays as it is).
Rgb FitThumbnail(Rgb in) {
  const int long_side = std::max(in.width, in.height);
  if (long_side <= kThumbnailLongSide) return in;
  const int width = std::max<int>(
      1, static_cast<int>(int64_t(in.width) * kThumbnailLongSide / long_side));
  const int height = std::max<int>(
      1, static_cast<int>(int64_t(in.height) * kThumbnailLongSide / long_side));
  return BoxResample(in, width, height);
}

std::string CompressJpeg(const Rgb& picture) {
  std::unique_ptr<void, int (*)(tjhandle)> compressor(tjInitCompress(),
                                                      tjDestroy);
  if (!compressor) return {};
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  if (tjCompress2(compressor.get(), picture.pixels.data(), picture.width, 0,
                  picture.height, TJPF_RGB, &jpeg, &size, TJSAMP_420,
                  kJpegQuality, 0) != 0) {
    tjFree(jpeg);
    return {};
  }
  std::string out(reinterpret_cast<char*>(jpeg), size);
  tjFree(jpeg);
  return out;
}

// A JPEG decoded at the smallest of libjpeg-turbo's scales that still gives
// at least kThumbnailLongSide pixels on the long side.
Decoded DecodeJpeg(std::string_view bytes) {
  std::unique_ptr<void, int (*)(tjhandle)> decompressor(tjInitDecompress(),
                                                        tjDestroy);
  if (!decompressor) return {};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(decompressor.get(), data, bytes.size(), &width,
                          &height, &subsampling, &colorspace) != 0 ||
      width <= 0 || height <= 0) {
    return {};
  }
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  tjscalingfactor best{1, 1};
  const int long_side = std::max(width, height);
  for (int i = 0; i < count; ++i) {
    const int scaled = TJSCALED(long_side, factors[i]);
    if (scaled >= kThumbnailLongSide && scaled < TJSCALED(long_side, best)) {
      best = factors[i];
    }
  }
  Rgb out{TJSCALED(width, best), TJSCALED(height, best), {}};
  if (int64_t(out.width) * out.height > kMaxDecodedPixels) {
    return {.picture = std::nullopt, .too_large = true};
  }
  out.pixels.resize(size_t(out.width) * out.height * 3);
  if (tjDecompress2(decompressor.get(), data, bytes.size(), out.pixels.data(),
                    out.width, 0, out.height, TJPF_RGB, TJFLAG_FASTDCT) != 0 &&
      tjGetErrorCode(decompressor.get()) == TJERR_FATAL) {
    return {};  // a warning (a cut file) still leaves a picture
  }
  return {std::move(out)};
}

#ifdef RIDERIDU_HAVE_LIBHEIF
// A HEIF picture: its own thumbnail item when it has one, else the primary
// picture.
Decoded DecodeHeif(const std::string& bytes) {
  const HeifLibrary* heif = LoadHeifLibrary();
  if (heif == nullptr) return {};
  std::unique_ptr<heif_context, void (*)(heif_context*)> context(
      heif->context_alloc(), heif->context_free);
  if (!context || heif->context_read_from_memory_without_copy(
                          context.get(), bytes.data(), bytes.size(), nullptr)
                          .code != heif_error_Ok) {
    return {};
  }
  heif_image_handle* primary = nullptr;
  if (heif->context_get_primary_image_handle(context.get(), &primary).code !=
      heif_error_Ok) {
    return {};
  }
  std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle*)> handle(
      primary, heif->image_handle_release);
  heif_item_id thumbnail_id = 0;
  if (heif->image_handle_get_list_of_thumbnail_IDs(handle.get(), &thumbnail_id,
                                                   1) == 1) {
    heif_image_handle* thumbnail = nullptr;
    if (heif->image_handle_get_thumbnail(handle.get(), thumbnail_id, &thumbnail)
            .code == heif_error_Ok) {
      handle.reset(thumbnail);
    }
  }
  // libheif has no reduced decode: the item is decoded whole.
  if (int64_t(heif->image_handle_get_width(handle.get())) *
          heif->image_handle_get_height(handle.get()) >
      kMaxDecodedPixels) {
    return {.picture = std::nullopt, .too_large = true};
  }
  heif_image* image = nullptr;
  if (heif->decode_image(handle.get(), &image, heif_colorspace_RGB,
                         heif_chroma_interleaved_RGB, nullptr)
          .code != heif_error_Ok) {
    return {};
  }
  std::unique_ptr<heif_image, void (*)(const heif_image*)> owned(
      image, heif->image_release);
  int stride = 0;
  const uint8_t* plane =
      heif->image_get_plane_readonly(image, heif_channel_interleaved, &stride);
  Rgb out{heif->image_get_width(image, heif_channel_interleaved),
          heif->image_get_height(image, heif_channel_interleaved),
          {}};
  if (!plane || out.width <= 0 || out.height <= 0) return {};
  out.pixels.resize(size_t(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y) {
    std::memcpy(&out.pixels[size_t(y) * out.width * 3],
                plane + size_t(y) * stride, size_t(out.width) * 3);
  }
  return {std::move(out)};
}
#endif

bool IsIsoBoxFile(std::string_view bytes) {
  return bytes.size() > 12 && bytes.substr(4, 4) == "ftyp";
}

Rgb DrawPlaceholder() {
  // A grey card with a sun and a mountain: "a photo, but no picture here".
  constexpr int kWidth = 256, kHeight = 192;
  Rgb out{kWidth, kHeight, std::vector<uint8_t>(kWidth * kHeight * 3)};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint8_t v = 224;
      const int dx = x - 176, dy = y - 60;
      if (dx * dx + dy * dy < 18 * 18) v = 176;
      if (y > 150 - std::min(x - 40, 200 - x) && x > 40 && x < 200 && y < 150) {
        v = 150;
      }
      if (x < 4 || y < 4 || x >= kWidth - 4 || y >= kHeight - 4) v = 190;
      std::memset(&out.pixels[(size_t(y) * kWidth + x) * 3], v, 3);
    }
  }
  return out;
}

std::string ReadWhole(ByteSource& source) {
  if (source.size() > kMaxDecodedFileBytes) return {};
  std::string bytes(static_cast<size_t>(source.size()), '\0');
  source.ReadAt(0, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  return bytes;
}

// Takes the Exif Orientation (IFD0 tag 0x0112, a SHORT) and IFD1's JPEG
// thumbnail from the one Exif walk.
class OrientationVisitor : public ExifVisitor {
 public:
  void OnEntry(const WalkedEntry& walked) override {
    if (walked.directory == EntryDirectory::kIfd0 ||
        walked.directory == EntryDirectory::kIfd0Later) {
      Take(walked.entry);
    }
  }
  bool WantsThumbnail() const override { return true; }
  void OnThumbnail(int64_t position, int64_t length) override {
    thumbnail = ThumbnailBytes{static_cast<uint64_t>(position),
                               static_cast<uint64_t>(length)};
  }

  int orientation = 1;
  std::optional<ThumbnailBytes> thumbnail;

 private:
  void Take(const IfdEntry& entry) {
    if (entry.tag != 0x0112 || entry.type != kTypeShort || entry.count != 1)
      return;
    const uint32_t value = OrderedNumber(entry.field.data(), 2, entry.intel);
    if (value >= 1 && value <= 8) orientation = static_cast<int>(value);
  }
};

// The stored picture turned upright. Orientation says where the stored rows
// and columns belong: 2-4 mirror and turn by half a turn, 5-8 swap the axes.
Rgb Orient(const Rgb& in, int orientation) {
  if (orientation <= 1 || orientation > 8) return in;
  const bool swap = orientation >= 5;
  const int w = in.width, h = in.height;
  Rgb out{swap ? h : w, swap ? w : h, std::vector<uint8_t>(in.pixels.size())};
  for (int sy = 0; sy < h; ++sy) {
    for (int sx = 0; sx < w; ++sx) {
      int ox = sx, oy = sy;
      switch (orientation) {
        case 2:
          ox = w - 1 - sx;
          break;
        case 3:
          ox = w - 1 - sx;
          oy = h - 1 - sy;
          break;
        case 4:
          oy = h - 1 - sy;
          break;
        case 5:
          ox = sy;
          oy = sx;
          break;
        case 6:
          ox = h - 1 - sy;
          oy = sx;
          break;
        case 7:
          ox = h - 1 - sy;
          oy = w - 1 - sx;
          break;
        case 8:
          ox = sy;
          oy = w - 1 - sx;
          break;
      }
      std::memcpy(&out.pixels[(size_t(oy) * out.width + ox) * 3],
                  &in.pixels[(size_t(sy) * w + sx) * 3], 3);
    }
  }
  return out;
}

std::optional<std::string> ReadEmbedded(ByteSource& source,
                                        const ThumbnailBytes& range) {
  if (range.length == 0 || range.length > kMaxEmbeddedBytes ||
      range.offset + range.length > static_cast<uint64_t>(source.size())) {
    return std::nullopt;
  }
  std::string bytes(range.length, '\0');
  source.ReadAt(static_cast<int64_t>(range.offset),
                reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  if (!IsJpeg(bytes)) return std::nullopt;
  return bytes;
}

}  // namespace

const std::string& PlaceholderThumbnail() {
  static const std::string placeholder = CompressJpeg(DrawPlaceholder());
  return placeholder;
}

Thumbnail MakeThumbnail(const fs::path& photo,
                        const std::optional<ThumbnailBytes>& given) {
  try {
    ByteSource source = ByteSource::OpenFile(photo.string());
    uint8_t first[2] = {0, 0};
    if (source.size() >= 2) source.ReadAt(0, first, 2);
    const bool jpeg = first[0] == 0xFF && first[1] == 0xD8;
    int orientation = 1;
    std::optional<ThumbnailBytes> embedded = given;
    if (jpeg) {
      // One walk gives both the orientation and the photo's own thumbnail.
      OrientationVisitor visitor;
      try {
        bool jfif_first = false;
        if (const std::optional<TiffBlock> block =
                FindJpegExif(source, 0, &jfif_first)) {
          ReaderState state;
          state.source = &source;
          WalkTiff(source, state, visitor, *block);
        }
      } catch (const FileError&) {
        // A broken directory: upright, and the picture itself is decoded.
      }
      orientation = visitor.orientation;
      if (!embedded) embedded = visitor.thumbnail;
    } else if (!embedded) {
      // Other containers: their reader finds it (HEIF photos carry theirs
      // as an item, which the HEIF decode below takes).
      if (auto own = FindEmbeddedThumbnail(photo.string())) {
        embedded = ThumbnailBytes{own->offset, own->length};
      }
    }
    if (embedded) {
      if (std::optional<std::string> bytes = ReadEmbedded(source, *embedded)) {
        // Copied as it is, less any metadata a camera left in it.
        if (orientation == 1) return {StripJpegMetadata(std::move(*bytes))};
        Decoded small = DecodeJpeg(*bytes);
        if (small.picture) {
          std::string out = CompressJpeg(
              Orient(FitThumbnail(std::move(*small.picture)), orientation));
          if (!out.empty()) return {std::move(out)};
        }
      }
    }
    const std::string bytes = ReadWhole(source);
    Decoded decoded;
    if (IsJpeg(bytes)) decoded = DecodeJpeg(bytes);
#ifdef RIDERIDU_HAVE_LIBHEIF
    else if (IsIsoBoxFile(bytes))
      decoded = DecodeHeif(bytes);
#endif
    if (decoded.too_large) return {.jpeg = {}, .too_large = true};
    if (decoded.picture) {
      std::string out = CompressJpeg(
          Orient(FitThumbnail(std::move(*decoded.picture)), orientation));
      if (!out.empty()) return {std::move(out)};
    }
  } catch (const FileError&) {
    // A photograph that cannot be read still gets its marker; the
    // placeholder says there is no picture.
  }
  return {PlaceholderThumbnail()};
}

}  // namespace rideridu
