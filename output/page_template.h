// Page text from the template files embedded at build time
// (output/templates/): named slots {{NAME}} filled by the writer, sections
// {{#NAME}}...{{/NAME}} kept or dropped, and the {{MARKERS}} slot where the
// frame streams the records between the head and the tail.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace rideridu {

class PageTemplate {
 public:
  // The template's line feeds become the pages' "\r\n"; slot values go in as
  // they are.
  explicit PageTemplate(std::string_view text) : text_(text) {}

  PageTemplate& Set(std::string_view name, std::string value);
  PageTemplate& Section(std::string_view name, bool keep);

  // The text before {{MARKERS}} and the text after it (the whole filled
  // template and "" when it has no such slot). Throws std::logic_error for a
  // slot or section the writer did not set, or an unclosed section: a
  // mistake in the program, which the tests show.
  std::string Head() const;
  std::string Tail() const;
  std::string Fill() const;

 private:
  std::string FillPart(std::string_view part) const;

  std::string_view text_;
  std::map<std::string, std::string, std::less<>> slots_;
  std::map<std::string, bool, std::less<>> sections_;
};

// A template without slots as page text, without its last line end: for a
// piece that fills a slot standing on a line of its own.
std::string PageFragment(std::string_view text);

}  // namespace rideridu
