// Page text from the template files embedded at build time
// (output/templates/): named slots {{NAME}} filled by the writer, sections
// {{#NAME}}...{{/NAME}} kept or dropped, and the {{MARKERS}} slot where the
// frame streams the records between the head and the tail.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace rideridu {

// Where filled page text goes, piece by piece.
using PageSink = std::function<void(std::string_view)>;

enum class LineEnds {
  kCrLf,       // the template's line feeds become "\r\n" (the keyed pages)
  kAsWritten,  // the template's text goes out as it is (the Open map)
};

class PageTemplate {
 public:
  // Slot values go in as they are, whatever `line_ends` says.
  explicit PageTemplate(std::string_view text,
                        LineEnds line_ends = LineEnds::kCrLf)
      : text_(text), line_ends_(line_ends) {}

  PageTemplate& Set(std::string_view name, std::string value);
  // A slot whose value is written straight to the sink when the page is
  // written, for values too large to hold twice (the Open map's data).
  PageTemplate& SetStream(std::string_view name,
                          std::function<void(const PageSink&)> write);
  PageTemplate& Section(std::string_view name, bool keep);

  // The text before {{MARKERS}} and the text after it (the whole filled
  // template and "" when it has no such slot). Throws std::logic_error for a
  // slot or section the writer did not set, or an unclosed section: a
  // mistake in the program, which the tests show.
  std::string Head() const;
  std::string Tail() const;
  std::string Fill() const;
  // The whole filled template, in pieces.
  void Write(const PageSink& sink) const;

 private:
  void FillPart(std::string_view part, const PageSink& sink) const;
  std::string FillPart(std::string_view part) const;

  std::string_view text_;
  LineEnds line_ends_;
  std::map<std::string, std::string, std::less<>> slots_;
  std::map<std::string, std::function<void(const PageSink&)>, std::less<>>
      streams_;
  std::map<std::string, bool, std::less<>> sections_;
};

// A template without slots as page text, without its last line end: for a
// piece that fills a slot standing on a line of its own.
std::string PageFragment(std::string_view text);

}  // namespace rideridu
