// Texts written into the map pages' scripts and addresses, escaped so that no
// photograph, folder or key can end a string, the script element or the markup
// of an info window, and so that the page reads the same whatever encoding the
// browser guesses.
#pragma once

#include <string>
#include <string_view>

namespace rideridu {

// For a double-quoted or single-quoted script string: first & < > " ' become
// &amp; &lt; &gt; &quot; &#39;, then a backslash becomes \\, line feed,
// carriage return and tab \n \r \t, and every other control character, DEL and
// every non-ASCII character \uXXXX (upper-case digits, UTF-16 code units). The
// bytes are read as UTF-8 when they are valid UTF-8, as Windows-1252 otherwise.
std::string EscapeScriptText(std::string_view text);

// Appends the character reference of & < > " or ' (&amp; &lt; &gt; &quot;
// &#39;) and returns true; returns false for any other character.
bool AppendMarkupReference(std::string& out, char32_t c);

// Keeps A-Z a-z 0-9 - . _ ~ and writes every other byte as %XX (upper case).
std::string PercentEncodeQueryValue(std::string_view text);

// The same for a URL path: '/' is kept too, and so is the colon of a leading
// drive letter ("/C:/...").
std::string PercentEncodePath(std::string_view path);

}  // namespace rideridu
