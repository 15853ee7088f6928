// Every escaper of the writers, one per target language: HTML text and
// attribute values, strings in a page's script, JSON strings, XML character
// data and URL parts. Each reads the program's bytes as UTF-8 when they are
// valid UTF-8 and as Windows-1252 otherwise, so no photograph, folder or key
// can end a string, an element or the markup around it.
#pragma once

#include <string>
#include <string_view>

namespace rideridu {

// HTML character data (and title text): & < > " ' as &amp; &lt; &gt; &quot;
// &#39;, every non-ASCII character as a decimal reference (&#233;) so it reads
// the same whatever encoding a browser assumes, control characters as spaces.
std::string EscapeHtmlText(std::string_view bytes);
// A quoted HTML attribute value: the same rules, which cover both quotes.
std::string EscapeHtmlAttribute(std::string_view bytes);

// A double- or single-quoted string in a page's script whose text may become
// markup (an info window): first & < > " ' become &amp; &lt; &gt; &quot;
// &#39;, then a backslash becomes \\, line feed, carriage return and tab \n \r
// \t, and every other control character, DEL and every non-ASCII character
// \uXXXX (upper-case digits, UTF-16 code units).
std::string EscapeScriptText(std::string_view bytes);

// A JSON string with its quotation marks, in UTF-8: " \ and control
// characters escaped (\n \r \t, else \u00xx), a lone surrogate as U+FFFD.
std::string JsonString(std::string_view bytes);

// XML 1.0 character data or attribute value in UTF-8: & < > " ' as &amp;
// &lt; &gt; &quot; &apos;, tab and line ends as references, the characters
// XML cannot hold as U+FFFD.
std::string XmlText(std::string_view bytes);

// A query value or path segment: keeps A-Z a-z 0-9 - . _ ~ and writes every
// other byte as %XX (upper case).
std::string PercentEncodeQueryValue(std::string_view bytes);
// The same for a URL path: '/' is kept too, and so is the colon of a leading
// drive letter ("/C:/...").
std::string PercentEncodePath(std::string_view path);

}  // namespace rideridu
