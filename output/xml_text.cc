// XML character data from the program's texts.
#include "xml_text.h"

#include "exif/text_encoding.h"

namespace rideridu {

std::string XmlText(std::string_view bytes) {
  std::u32string out;
  // One slot per input byte is only a starting size; markup grows past it, as one '&' becomes five
  // characters.
  out.reserve(bytes.size());
  for (char32_t c : DecodeText(bytes)) {
    switch (c) {
      case '&':
        out += U"&amp;";
        break;
      case '<':
        out += U"&lt;";
        break;
      case '>':
        out += U"&gt;";
        break;
      case '"':
        out += U"&quot;";
        break;
      case '\'':
        out += U"&apos;";
        break;
      case '\t':
        out += U"&#x9;";
        break;
      case '\n':
        out += U"&#xA;";
        break;
      case '\r':
        out += U"&#xD;";
        break;
      default:
        // Tab, line feed and carriage return have their own cases above, so the first test catches
        // just the other control characters; 0x7F passes unchanged.
        if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE ||
            c == 0xFFFF || c > 0x10FFFF) {
          out += U'\uFFFD';
        } else {
          out += c;
        }
    }
  }
  return EncodeUtf8(out);
}

}  // namespace rideridu
