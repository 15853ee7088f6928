// The container rows, in the order their first bytes are tried.
#include "exif/container_registry.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace rideridu {
namespace {

// The size test comes first so that memcmp stays inside the view; a head shorter than the
// signature is simply no match.
bool StartsWith(std::string_view bytes, std::string_view head) {
  return bytes.size() >= head.size() &&
         std::memcmp(bytes.data(), head.data(), head.size()) == 0;
}

bool IsJpeg(std::string_view head) { return StartsWith(head, "\xFF\xD8"); }

bool IsTiff(std::string_view head) {
  // The explicit length keeps the NUL in the signature: taken as a plain C string, "MM\0*" would
  // shrink to "MM" and match any file that begins so.
  return StartsWith(head, std::string_view("II*\0", 4)) ||
         StartsWith(head, std::string_view("MM\0*", 4)) ||
         StartsWith(head, "IIRO") || StartsWith(head, "IIRS") ||
         StartsWith(head, "MMOR") ||
         StartsWith(head, std::string_view("IIU\0", 4));
}

bool IsRaf(std::string_view head) {
  return StartsWith(head, "FUJIFILMCCD-RAW");
}

bool IsPng(std::string_view head) {
  return StartsWith(head, "\x89PNG\r\n\x1A\n");
}

bool IsWebp(std::string_view head) {
  // Bytes 4 to 7 hold the RIFF size and are skipped. The length test must precede substr, which
  // throws when the head has fewer than 8 bytes.
  return StartsWith(head, "RIFF") && head.size() >= 12 &&
         head.substr(8, 4) == "WEBP";
}

bool IsJxlContainer(std::string_view head) {
  // As a plain C string this signature would be empty, and so would match every file.
  return StartsWith(head, std::string_view("\0\0\0\x0CJXL \r\n\x87\n", 12));
}

bool IsJxlCodestream(std::string_view head) {
  return StartsWith(head, "\xFF\x0A");
}

// The second 4 bytes: the first box's type.
std::string_view FirstBoxType(std::string_view head) {
  // A head too short for a type gives an empty view, which equals none of the types compared with
  // it.
  return head.size() >= 8 ? head.substr(4, 4) : std::string_view();
}

bool IsIsoBoxes(std::string_view head) { return FirstBoxType(head) == "ftyp"; }

bool IsQuickTime(std::string_view head) {
  const std::string_view type = FirstBoxType(head);
  return type == "moov" || type == "mdat" || type == "wide" ||
         type == "free" || type == "skip" || type == "pnot";
}

// An XML text that holds an XMP packet: after a byte-order mark and white
// space, "<?xpacket", "<x:xmpmeta", "<rdf:RDF" or an XML declaration. Which
// one it is, the XML parser says later.
bool IsXmp(std::string_view head) {
  size_t i = 0;
  if (StartsWith(head, "\xEF\xBB\xBF")) i = 3;
  while (i < head.size() && (head[i] == ' ' || head[i] == '\t' ||
                             head[i] == '\r' || head[i] == '\n')) {
    ++i;
  }
  // i never passes head.size(), so substr cannot throw. With a byte-order mark and "\r\n" in
  // front, i goes from 3 to 5; a head of white space alone leaves rest empty and matches nothing.
  std::string_view rest = head.substr(i);
  return StartsWith(rest, "<?xpacket") || StartsWith(rest, "<x:xmpmeta") ||
         StartsWith(rest, "<rdf:RDF") || StartsWith(rest, "<?xml");
}

// The first match wins. The box tests look only at bytes 4 to 7, so the rows that check from byte
// 0 stand before them: "II*\0ftyp" is taken as TIFF.
constexpr ContainerRow kRows[] = {
    {ContainerKind::kJpeg, IsJpeg, FindJpegBlocks},
    {ContainerKind::kTiff, IsTiff, FindTiffBlocks},
    {ContainerKind::kRaf, IsRaf, FindRafBlocks},
    {ContainerKind::kPng, IsPng, FindPngBlocks},
    {ContainerKind::kWebp, IsWebp, FindWebpBlocks},
    {ContainerKind::kJxlContainer, IsJxlContainer, FindJxlBlocks},
    {ContainerKind::kJxlCodestream, IsJxlCodestream, FindJxlCodestreamBlocks},
    {ContainerKind::kIsoBoxes, IsIsoBoxes, FindIsoBoxBlocks},
    {ContainerKind::kQuickTime, IsQuickTime, FindMovieBlocks},
    {ContainerKind::kXmp, IsXmp, FindXmpFileBlocks},
};

constexpr ContainerRow kUnknownRow = {
    ContainerKind::kUnknown, [](std::string_view) { return true; },
    FindUnknownBlocks};

}  // namespace

const ContainerRow& RecogniseContainer(ByteSource& source) {
  char bytes[64];
  source.ReadFilledInto(0, reinterpret_cast<uint8_t*>(bytes), sizeof bytes);
  // The view is cut to the file's size, so a 5-byte file is judged on 5 bytes. An empty file
  // matches no row and gets the unknown one.
  const std::string_view head(
      bytes, static_cast<size_t>(std::min<int64_t>(64, source.size())));
  for (const ContainerRow& row : kRows) {
    // The rows have static storage, so the reference stays valid after the return.
    if (row.recognises(head)) return row;
  }
  return kUnknownRow;
}

}  // namespace rideridu
