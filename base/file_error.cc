// Texts of the conversion errors.
#include "base/file_error.h"

namespace rideridu {

void ThrowNotInteger(const std::string& text) {
  throw ConversionError("'" + text + "' is not a valid integer value");
}

void ThrowNotFloat(const std::string& text) {
  throw ConversionError("'" + text + "' is not a valid floating point value");
}

}  // namespace rideridu
