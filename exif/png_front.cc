// PNG: chunks of length (4 bytes, big-endian), type (4), data, CRC (4). The
// Exif block is the eXIf chunk, or in older files a "Raw profile type exif"
// text chunk holding it as hexadecimal text; XMP is the iTXt chunk
// "XML:com.adobe.xmp".
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "exif/container_finds.h"
#include "exif/iso_boxes.h"

namespace rideridu {
namespace {

constexpr int kMostChunks = 100000;
// Text chunks are read, and inflated, only up to this size.
constexpr int64_t kLargestText = 16 * 1024 * 1024;

std::optional<std::string> Inflate(const std::string& compressed) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  std::string out;
  char buffer[16384];
  stream.next_in =
      reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    result = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
    if (static_cast<int64_t>(out.size()) > kLargestText) result = Z_MEM_ERROR;
    if (result == Z_BUF_ERROR && stream.avail_in == 0) break;
  }
  inflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "\nexif\n    1234\n45786966...": a name line, the byte count, then the
// bytes as hexadecimal digits over many lines.
std::optional<std::string> RawProfileBytes(const std::string& text) {
  size_t at = 0;
  auto skip_space = [&] {
    while (at < text.size() &&
           (text[at] == '\n' || text[at] == ' ' || text[at] == '\r')) {
      ++at;
    }
  };
  skip_space();
  while (at < text.size() && text[at] != '\n') ++at;  // the profile's name
  skip_space();
  uint64_t count = 0;
  bool digits = false;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    count = count * 10 + static_cast<uint64_t>(text[at++] - '0');
    digits = true;
    if (count > static_cast<uint64_t>(kLargestText)) return std::nullopt;
  }
  if (!digits) return std::nullopt;
  std::string bytes;
  bytes.reserve(static_cast<size_t>(count));
  int high = -1;
  for (; at < text.size() && bytes.size() < count; ++at) {
    int value = HexValue(text[at]);
    if (value < 0) continue;
    if (high < 0) {
      high = value;
    } else {
      bytes.push_back(static_cast<char>(high * 16 + value));
      high = -1;
    }
  }
  if (bytes.size() != count) return std::nullopt;
  return bytes;
}

bool StartsWithExifName(const std::string& bytes) {
  return bytes.size() >= 6 && std::memcmp(bytes.data(), "Exif\0\0", 6) == 0;
}

bool StartsWithTiffHeader(const std::string& bytes) {
  return bytes.size() >= 8 && (std::memcmp(bytes.data(), "II*\0", 4) == 0 ||
                               std::memcmp(bytes.data(), "MM\0*", 4) == 0);
}

}  // namespace

ContainerFinds FindPngBlocks(ByteSource& source) {
  ContainerFinds finds;
  finds.format = "PNG";
  std::optional<std::string> profile_exif;
  int64_t pos = 8;
  for (int n = 0; n < kMostChunks; ++n) {
    if (pos == source.size()) break;
    if (source.size() - pos < 12) {
      finds.notes.push_back("Damaged PNG chunk");
      break;
    }
    int64_t length = static_cast<int64_t>(ReadBigEndian(source, pos, 4));
    std::string type = source.ReadFilled(pos + 4, 4);
    int64_t data = pos + 8;
    if (length > 0x7FFFFFFF || length > source.size() - data - 4) {
      finds.notes.push_back("Damaged PNG chunk");
      break;
    }
    int64_t end = data + length;
    if (type == "IEND") break;
    if (type == "eXIf" && !finds.exif && length >= 8) {
      // Some writers keep the "Exif\0\0" of JPEG's segment.
      int64_t tiff = source.ReadFilled(data, 6) == std::string("Exif\0\0", 6)
                         ? data + 6
                         : data;
      finds.exif = TiffBlock{tiff, data, end};
    } else if ((type == "iTXt" || type == "tEXt" || type == "zTXt") &&
               length <= kLargestText) {
      std::string chunk = source.ReadFilled(data, static_cast<size_t>(length));
      size_t nul = chunk.find('\0');
      std::string keyword = chunk.substr(0, nul);
      if (nul != std::string::npos && type == "iTXt" &&
          keyword == "XML:com.adobe.xmp" && !finds.xmp && !finds.xmp_bytes) {
        // keyword NUL, compression flag, method, language NUL, translated
        // keyword NUL, text.
        size_t flag_at = nul + 1;
        size_t language_end = chunk.find('\0', flag_at + 2);
        size_t translated_end = language_end == std::string::npos
                                    ? std::string::npos
                                    : chunk.find('\0', language_end + 1);
        if (flag_at + 2 <= chunk.size() &&
            translated_end != std::string::npos) {
          size_t text_at = translated_end + 1;
          if (chunk[flag_at] == 0) {
            finds.xmp = ByteRange{data + static_cast<int64_t>(text_at),
                                  length - static_cast<int64_t>(text_at)};
          } else {
            finds.xmp_bytes = Inflate(chunk.substr(text_at));
          }
        }
      } else if (nul != std::string::npos && type != "iTXt" &&
                 (keyword == "Raw profile type exif" ||
                  keyword == "Raw profile type APP1") &&
                 !profile_exif) {
        std::optional<std::string> text;
        if (type == "tEXt") {
          text = chunk.substr(nul + 1);
        } else if (nul + 2 <= chunk.size() && chunk[nul + 1] == 0) {
          text = Inflate(chunk.substr(nul + 2));
        }
        if (text) {
          // The profile holds the Exif segment's payload ("Exif\0\0" and
          // the TIFF block), or in some writers' files the block alone.
          std::optional<std::string> bytes = RawProfileBytes(*text);
          if (bytes && StartsWithExifName(*bytes)) {
            profile_exif = bytes->substr(6);
          } else if (bytes && StartsWithTiffHeader(*bytes)) {
            profile_exif = std::move(bytes);
          }
        }
      }
    }
    pos = end + 4;  // past the CRC
  }
  if (!finds.exif && profile_exif) finds.exif_bytes = std::move(profile_exif);
  return finds;
}

}  // namespace rideridu
