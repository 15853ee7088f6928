// Filling the embedded page templates.
#include "page_template.h"

#include <stdexcept>

namespace rideridu {
namespace {

// Head() and Tail() cut the text at the first of these. FillPart() has no special case for it, so
// filling a whole template that contains it needs a slot of that name set.
constexpr std::string_view kMarkers = "{{MARKERS}}";

std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a line feed without a carriage return before it gains one: "a\nb" becomes "a\r\nb",
    // while "a\r\nb" stays as it is.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

PageTemplate& PageTemplate::Set(std::string_view name, std::string value) {
  // Setting a name again replaces its earlier value.
  slots_.insert_or_assign(std::string(name), std::move(value));
  return *this;
}

PageTemplate& PageTemplate::SetStream(
    std::string_view name, std::function<void(const PageSink&)> write) {
  streams_.insert_or_assign(std::string(name), std::move(write));
  return *this;
}

PageTemplate& PageTemplate::Section(std::string_view name, bool keep) {
  sections_.insert_or_assign(std::string(name), keep);
  return *this;
}

void PageTemplate::FillPart(std::string_view part, const PageSink& sink) const {
  // Template text alone passes through here. Slot values go directly to the sink, which keeps
  // their line ends untouched.
  auto text = [&](std::string_view piece) {
    if (piece.empty()) return;
    if (line_ends_ == LineEnds::kCrLf) {
      sink(WithCrLf(piece));
    } else {
      sink(piece);
    }
  };
  size_t at = 0;
  while (at < part.size()) {
    const size_t open = part.find("{{", at);
    text(part.substr(at, open == std::string_view::npos ? open : open - at));
    if (open == std::string_view::npos) break;
    const size_t close = part.find("}}", open);
    if (close == std::string_view::npos) {
      throw std::logic_error("page template: unclosed {{");
    }
    const std::string_view name = part.substr(open + 2, close - open - 2);
    // Moving past the closing braces before the name is looked at means that every branch below
    // goes on from after the tag.
    at = close + 2;
    if (name.starts_with('#')) {
      const std::string_view section = name.substr(1);
      const auto keep = sections_.find(section);
      if (keep == sections_.end()) {
        throw std::logic_error("page template: section " +
                               std::string(section) + " not set");
      }
      const std::string end = "{{/" + std::string(section) + "}}";
      // The first matching end tag closes the section, so a section cannot contain another of the
      // same name. Sections with different names can nest, as the inner text goes through
      // FillPart() again.
      const size_t end_at = part.find(end, at);
      if (end_at == std::string_view::npos) {
        throw std::logic_error("page template: section " +
                               std::string(section) + " not closed");
      }
      // The text of a dropped section is never parsed, so slots used only inside it may stay
      // unset. The section's own name must be set either way.
      if (keep->second) FillPart(part.substr(at, end_at - at), sink);
      at = end_at + end.size();
      continue;
    }
    // Plain slots are searched before streams: a name given to both Set() and SetStream() uses the
    // plain value.
    if (const auto value = slots_.find(name); value != slots_.end()) {
      sink(value->second);
    } else if (const auto stream = streams_.find(name);
               stream != streams_.end()) {
      stream->second(sink);
    } else {
      throw std::logic_error("page template: slot " + std::string(name) +
                             " not set");
    }
  }
}

std::string PageTemplate::FillPart(std::string_view part) const {
  std::string out;
  out.reserve(part.size());
  FillPart(part, [&out](std::string_view piece) { out += piece; });
  return out;
}

std::string PageTemplate::Head() const {
  // Without the marker slot, find() gives npos and substr() takes the whole text. The two halves
  // are filled separately, so a section must not stretch across the slot: its end tag would not be
  // found in the head, and FillPart() would throw.
  return FillPart(text_.substr(0, text_.find(kMarkers)));
}

std::string PageTemplate::Tail() const {
  const size_t at = text_.find(kMarkers);
  return at == std::string_view::npos
             ? ""
             : FillPart(text_.substr(at + kMarkers.size()));
}

std::string PageTemplate::Fill() const { return FillPart(text_); }

void PageTemplate::Write(const PageSink& sink) const { FillPart(text_, sink); }

std::string PageFragment(std::string_view text) {
  std::string out = PageTemplate(text).Fill();
  // The default line ends have turned a final "\n" into "\r\n", so this one test covers both
  // forms. Only one line end is removed.
  if (out.ends_with("\r\n")) out.resize(out.size() - 2);
  return out;
}

}  // namespace rideridu
