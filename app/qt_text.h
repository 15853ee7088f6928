// The program's own UTF-8 texts (the output table's names, filters and
// menu entries) as Qt text.
#pragma once

#include <QString>
#include <string_view>

namespace rideridu {

inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace rideridu
