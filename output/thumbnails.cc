// The Open map's thumbnails: copied from the photograph when it carries one,
// otherwise decoded at a reduced scale with libjpeg-turbo (or libheif) and
// boxed down to 256 pixels on the long side.
#include "thumbnails.h"

#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "base/atomic_file.h"
#include "base/file_error.h"
#include "exif/byte_source.h"
#include "exif/photo_reader.h"

#ifdef RIDERIDU_HAVE_LIBHEIF
#include "output/heif_library.h"
#endif

namespace rideridu {
namespace {

namespace fs = std::filesystem;

// Photographs larger than this are not decoded for a thumbnail.
constexpr int64_t kMaxDecodedFileBytes = 256 << 20;
// Nor pictures whose reduced decode would need more pixels than this.
constexpr int64_t kMaxDecodedPixels = 64 << 20;
// An embedded thumbnail larger than this is no thumbnail.
constexpr uint64_t kMaxEmbeddedBytes = 1 << 20;
// Applies to the pictures encoded here, the placeholder included; an embedded thumbnail is handed
// on with the bytes it has in the photograph.
constexpr int kJpegQuality = 80;

// Pixel (x, y) starts at byte (y * width + x) * 3. The turbojpeg calls below pass a pitch of 0,
// which means tightly packed rows, so padding added here would skew both decoding and encoding.
struct Rgb {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // 3 bytes a pixel, rows without padding
};

// Looks only at the start-of-image marker, so a cut or damaged JPEG passes and is left to the
// decoder. The empty string that ReadWhole gives for an oversized file fails the length test. The
// casts matter because char may be signed, and 0xFF would then compare as -1.
bool IsJpeg(std::string_view bytes) {
  return bytes.size() > 4 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
         static_cast<uint8_t>(bytes[1]) == 0xD8;
}

// Each target pixel is the mean of the source pixels its box covers.
Rgb BoxResample(const Rgb& in, int width, int height) {
  Rgb out{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    // Box edges come from integer division, so when shrinking, neighbouring boxes meet without gap
    // or overlap. From 500 columns to 256, target column 0 covers source column 0, and target
    // column 1 covers columns 1 and 2 (500 / 256 = 1, 1000 / 256 = 3). The max keeps a box at
    // least one pixel wide, so n below is never zero.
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
      // Adding n / 2 rounds to the nearest value instead of down: a sum of 7 over 2 pixels gives
      // 4.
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
  // The products are taken in 64 bits before the division. A 500 x 375 picture with a long side of
  // 256 becomes 256 x 192. A very long, narrow one, such as 10000 x 10, would get a height of 0,
  // hence the floor of 1.
  const int width = std::max<int>(
      1, static_cast<int>(int64_t(in.width) * kThumbnailLongSide / long_side));
  const int height = std::max<int>(
      1, static_cast<int>(int64_t(in.height) * kThumbnailLongSide / long_side));
  return BoxResample(in, width, height);
}

// Returns an empty string when the encoder cannot be created or fails; MakeThumbnail takes that as
// the sign to use the placeholder.
std::string CompressJpeg(const Rgb& picture) {
  std::unique_ptr<void, int (*)(tjhandle)> compressor(tjInitCompress(),
                                                      tjDestroy);
  if (!compressor) return {};
  // Starting from a null pointer lets tjCompress2 allocate the buffer itself. It belongs to the
  // library's allocator, so both ways out release it with tjFree, after the bytes are copied on
  // success.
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
std::optional<Rgb> DecodeJpeg(const std::string& bytes) {
  // The unique_ptr destroys the handle on each of the early returns below.
  std::unique_ptr<void, int (*)(tjhandle)> decompressor(tjInitDecompress(),
                                                        tjDestroy);
  if (!decompressor) return std::nullopt;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(decompressor.get(), data, bytes.size(), &width,
                          &height, &subsampling, &colorspace) != 0 ||
      width <= 0 || height <= 0) {
    return std::nullopt;
  }
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  // The search starts from full size and accepts only something strictly smaller, so the library's
  // enlarging factors are never chosen and a picture already below the target is decoded at 1/1.
  // For a long side of 1600 and a target of 256, 1/8 gives 200, which is too small, so 1/4 with
  // 400 wins and FitThumbnail does the rest.
  tjscalingfactor best{1, 1};
  const int long_side = std::max(width, height);
  for (int i = 0; i < count; ++i) {
    const int scaled = TJSCALED(long_side, factors[i]);
    if (scaled >= kThumbnailLongSide && scaled < TJSCALED(long_side, best)) {
      best = factors[i];
    }
  }
  Rgb out{TJSCALED(width, best), TJSCALED(height, best), {}};
  // Checked on the scaled size and before the buffer is allocated, so a large photograph passes as
  // long as its reduced form fits. The dimensions come from the file's header and can claim
  // anything.
  if (int64_t(out.width) * out.height > kMaxDecodedPixels) return std::nullopt;
  out.pixels.resize(size_t(out.width) * out.height * 3);
  if (tjDecompress2(decompressor.get(), data, bytes.size(), out.pixels.data(),
                    out.width, 0, out.height, TJPF_RGB, TJFLAG_FASTDCT) != 0 &&
      tjGetErrorCode(decompressor.get()) == TJERR_FATAL) {
    return std::nullopt;  // a warning (a cut file) still leaves a picture
  }
  return out;
}

#ifdef RIDERIDU_HAVE_LIBHEIF
// A HEIF picture: its own thumbnail item when it has one, else the primary
// picture.
std::optional<Rgb> DecodeHeif(const std::string& bytes) {
  const HeifLibrary* heif = LoadHeifLibrary();
  if (heif == nullptr) return std::nullopt;
  // The context reads straight from `bytes` without copying, so the caller's string must stay
  // alive and unchanged until this function returns. Declaration order matters too: the image and
  // the handle are released before the context.
  std::unique_ptr<heif_context, void (*)(heif_context*)> context(
      heif->context_alloc(), heif->context_free);
  if (!context || heif->context_read_from_memory_without_copy(
                          context.get(), bytes.data(), bytes.size(), nullptr)
                          .code != heif_error_Ok) {
    return std::nullopt;
  }
  heif_image_handle* primary = nullptr;
  if (heif->context_get_primary_image_handle(context.get(), &primary).code !=
      heif_error_Ok) {
    return std::nullopt;
  }
  std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle*)> handle(
      primary, heif->image_handle_release);
  heif_item_id thumbnail_id = 0;
  // Asks for at most one ID, so the first listed thumbnail is used even when there are several. If
  // it cannot be opened, `handle` still holds the primary picture and decoding goes on with that.
  if (heif->image_handle_get_list_of_thumbnail_IDs(handle.get(), &thumbnail_id,
                                                   1) == 1) {
    heif_image_handle* thumbnail = nullptr;
    if (heif->image_handle_get_thumbnail(handle.get(), thumbnail_id, &thumbnail)
            .code == heif_error_Ok) {
      // Releases the primary handle and takes ownership of the thumbnail's, so the size check and
      // the decoding below work on whichever picture was chosen.
      handle.reset(thumbnail);
    }
  }
  if (int64_t(heif->image_handle_get_width(handle.get())) *
          heif->image_handle_get_height(handle.get()) >
      kMaxDecodedPixels) {
    return std::nullopt;
  }
  heif_image* image = nullptr;
  if (heif->decode_image(handle.get(), &image, heif_colorspace_RGB,
                         heif_chroma_interleaved_RGB, nullptr)
          .code != heif_error_Ok) {
    return std::nullopt;
  }
  std::unique_ptr<heif_image, void (*)(const heif_image*)> owned(
      image, heif->image_release);
  int stride = 0;
  const uint8_t* plane =
      heif->image_get_plane_readonly(image, heif_channel_interleaved, &stride);
  Rgb out{heif->image_get_width(image, heif_channel_interleaved),
          heif->image_get_height(image, heif_channel_interleaved),
          {}};
  if (!plane || out.width <= 0 || out.height <= 0) return std::nullopt;
  out.pixels.resize(size_t(out.width) * out.height * 3);
  // The library's rows may be longer than the picture (`stride`), while Rgb has no padding, so the
  // copy goes row by row.
  for (int y = 0; y < out.height; ++y) {
    std::memcpy(&out.pixels[size_t(y) * out.width * 3],
                plane + size_t(y) * stride, size_t(out.width) * 3);
  }
  return out;
}
#endif

// An ISO media file opens with a four-byte box size followed by the type "ftyp". The brand is not
// checked, so other formats of this family also pass and DecodeHeif returns nothing for those
// libheif cannot read.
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
      // The mountain is a triangle from x = 40 to x = 200 standing on y = 150. At the middle, x =
      // 120, the min is 80, so it fills rows 71 to 149. Later tests overwrite earlier ones, which
      // puts the frame on top.
      if (y > 150 - std::min(x - 40, 200 - x) && x > 40 && x < 200 && y < 150) {
        v = 150;
      }
      if (x < 4 || y < 4 || x >= kWidth - 4 || y >= kHeight - 4) v = 190;
      std::memset(&out.pixels[(size_t(y) * kWidth + x) * 3], v, 3);
    }
  }
  return out;
}

std::string ReadWhole(const fs::path& photo) {
  ByteSource source = ByteSource::OpenFile(photo.string());
  // The size is tested before the buffer is allocated. The empty result matches neither the JPEG
  // nor the HEIF test, so such a photograph ends up with the placeholder.
  if (source.size() > kMaxDecodedFileBytes) return {};
  std::string bytes(static_cast<size_t>(source.size()), '\0');
  source.ReadAt(0, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  return bytes;
}

// Matches exactly what UpdateThumbnails writes: 16 lower-case hexadecimal digits and ".jpg", 20
// characters. The clean-up deletes only names of this form, so it must stay in step with
// ThumbnailKey; if it were looser, other files in the folder could be removed.
bool IsThumbnailName(const std::string& name) {
  if (name.size() != 20 || !name.ends_with(".jpg")) return false;
  return std::all_of(name.begin(), name.begin() + 16, [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
  });
}

}  // namespace

std::string ThumbnailKey(std::string_view relative_path, uint64_t size,
                         int64_t modified_ns) {
  // FNV-1a, 64 bits.
  uint64_t hash = 0xcbf29ce484222325ull;
  auto add = [&hash](const void* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      hash ^= static_cast<const uint8_t*>(data)[i];
      hash *= 0x100000001b3ull;
    }
  };
  add(relative_path.data(), relative_path.size());
  // A zero byte cannot occur in a file path, so it marks where the path ends and the numbers
  // begin.
  const uint8_t separator = 0;
  add(&separator, 1);
  // Size and time are fed in byte by byte, lowest first and alternating, which makes the key
  // independent of the machine's byte order. Any change to this sequence changes every key, so
  // existing thumbnails would all be made anew and the old ones removed.
  for (int shift = 0; shift < 64; shift += 8) {
    const uint8_t a = static_cast<uint8_t>(size >> shift);
    const uint8_t b = static_cast<uint8_t>(uint64_t(modified_ns) >> shift);
    add(&a, 1);
    add(&b, 1);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key(16, '0');
  // Fills the digits from the right, four bits at a time; the preset zeros and fixed length keep
  // small hashes at 16 digits.
  for (int i = 15; i >= 0; --i, hash >>= 4) key[i] = kHex[hash & 15];
  return key;
}

const std::string& PlaceholderThumbnail() {
  // Drawn and encoded once, on first use. Initialisation of a local static is thread-safe, so
  // several workers may arrive here together, and the reference stays valid for them all.
  static const std::string placeholder = CompressJpeg(DrawPlaceholder());
  return placeholder;
}

// Tries the embedded thumbnail, then a reduced decode, then the placeholder. Only FileError is
// caught, and wherever it is thrown in the block it leads straight to the placeholder; other
// exceptions, such as running out of memory, reach the caller.
std::string MakeThumbnail(const fs::path& photo,
                          const std::optional<ThumbnailBytes>& given) {
  try {
    // A sweep does not look for the photograph's own thumbnail; it is
    // looked for here, only for the thumbnails that are made.
    std::optional<ThumbnailBytes> embedded = given;
    if (!embedded) {
      if (auto own = FindEmbeddedThumbnail(photo.string())) {
        embedded = ThumbnailBytes{own->offset, own->length};
      }
    }
    if (embedded && embedded->length > 0 &&
        embedded->length <= kMaxEmbeddedBytes) {
      ByteSource source = ByteSource::OpenFile(photo.string());
      // The position may come from an earlier reading of the file, which can have been shortened
      // since. If the range does not fit, or the bytes do not start as a JPEG, the whole
      // photograph is decoded instead.
      if (embedded->offset + embedded->length <=
          static_cast<uint64_t>(source.size())) {
        std::string bytes(embedded->length, '\0');
        source.ReadAt(static_cast<int64_t>(embedded->offset),
                      reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
        if (IsJpeg(bytes)) return bytes;
      }
    }
    const std::string bytes = ReadWhole(photo);
    std::optional<Rgb> picture;
    if (IsJpeg(bytes)) picture = DecodeJpeg(bytes);
#ifdef RIDERIDU_HAVE_LIBHEIF
    else if (IsIsoBoxFile(bytes))
      picture = DecodeHeif(bytes);
#endif
    if (picture) {
      std::string jpeg = CompressJpeg(FitThumbnail(std::move(*picture)));
      if (!jpeg.empty()) return jpeg;
    }
  } catch (const FileError&) {
    // A photograph that cannot be read still gets its marker; the
    // placeholder says there is no picture.
  }
  return PlaceholderThumbnail();
}

// `jobs` must cover every photograph whose thumbnail is to stay in this folder: the clean-up at
// the end removes all others, and an empty list removes every thumbnail.
ThumbnailRun UpdateThumbnails(const fs::path& page_folder,
                              const std::vector<ThumbnailJob>& jobs,
                              int threads) {
  const fs::path folder = page_folder / kThumbnailFolder;
  std::error_code error;
  fs::create_directory(folder, error);
  // An error is ignored if the folder is there after all. Only the last level is created, so
  // `page_folder` itself must exist.
  if (error && !fs::is_directory(folder)) {
    throw FileError("Cannot create the folder " + folder.string() + ": " +
                    error.message());
  }
  ThumbnailRun run;
  // Sized before the threads start and never resized afterwards. Each index is claimed by one
  // thread through `next`, so the slots are written without a lock.
  run.keys.resize(jobs.size());
  std::atomic<size_t> next{0};
  std::atomic<int> made{0}, kept{0};
  std::mutex failure_lock;
  std::exception_ptr failure;
  auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      const ThumbnailJob& job = jobs[i];
      std::error_code ignored, size_error;
      const auto size = fs::file_size(job.photo, size_error);
      const auto time = fs::last_write_time(job.photo, ignored);
      // A photograph whose size cannot be read counts as size 0 and still gets a key, and with it
      // a thumbnail, normally the placeholder. Once the file is readable its key changes and a
      // real one is made.
      const std::string key =
          ThumbnailKey(job.relative_path, size_error ? 0 : size,
                       std::chrono::duration_cast<std::chrono::nanoseconds>(
                           time.time_since_epoch())
                           .count());
      run.keys[i] = key;
      const fs::path target = folder / (key + ".jpg");
      // The key already stands for path, size and time, so an existing file needs no comparison
      // with the photograph. An empty file does not count and is written again.
      if (fs::is_regular_file(target, ignored) &&
          fs::file_size(target, ignored) > 0) {
        ++kept;
        continue;
      }
      try {
        AtomicFile file(target);
        file.Write(MakeThumbnail(job.photo, job.embedded));
        file.Commit();
        ++made;
      } catch (...) {
        std::lock_guard<std::mutex> lock(failure_lock);
        if (!failure) failure = std::current_exception();
        // Moves the counter past the end so that no thread claims further work; jobs already begun
        // run to their end. Only the first exception is kept.
        next = jobs.size();
      }
    }
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works as well: 4 means three extra threads, and 0 or
  // less means the caller alone.
  for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  // Rethrown only after all threads are joined, since they use this function's locals. It must
  // also come before the clean-up: after a failure `run.keys` has gaps, and thumbnails still in
  // use would look unwanted.
  if (failure) std::rethrow_exception(failure);
  run.made = made;
  run.kept = kept;

  // A changed photograph has a new key, so its former thumbnail is no longer in this set and goes
  // here. If the folder cannot be listed, the iterator is at its end at once and nothing is
  // removed.
  const std::set<std::string> wanted(run.keys.begin(), run.keys.end());
  for (const fs::directory_entry& entry :
       fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (IsThumbnailName(name) && !wanted.contains(name.substr(0, 16))) {
      std::error_code ignored;
      if (fs::remove(entry.path(), ignored)) ++run.removed;
    }
  }
  return run;
}

// `key` is one of the names in ThumbnailRun's `keys`, without ".jpg". Unlike in MakeThumbnail, no
// error is caught and no placeholder stands in, so the caller must deal with a thumbnail that
// cannot be read.
std::string ReadThumbnail(const fs::path& page_folder, const std::string& key) {
  ByteSource source = ByteSource::OpenFile(
      (page_folder / kThumbnailFolder / (key + ".jpg")).string());
  std::string bytes(static_cast<size_t>(source.size()), '\0');
  source.ReadAt(0, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  return bytes;
}

}  // namespace rideridu
