// The small routines that every decoder shares: entry fields as hexadecimal
// texts in the photograph's byte order, and the strict readings of such texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rideridu {

// Two upper-case hex digits per byte, in file order for big-endian ("MM")
// photographs and in reverse order for little-endian ("II") ones, so the text
// is the field read as one number: little-endian 0F 01 gives "010F".
std::string HexText(const uint8_t* bytes, size_t n, bool intel_order);

// Bytes per value of a TIFF field type; 0 for a type without a size (0, >12).
int TypeSize(int32_t type);

// The eight bytes of a rational with each 4-byte half most significant first:
// in Intel order characters 4,3,2,1,8,7,6,5 of the input; otherwise unchanged.
std::string OrderRational(std::string_view bytes, bool intel_order);

// b1 * 2^24 + b2 * 2^16 + b3 * 2^8 + b4 as a two's-complement 32-bit number.
int32_t BytesToInt(uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4);
// BytesToInt of the four bytes of `bytes` at index `at`; missing bytes count as
// NUL.
int32_t BytesToIntAt(std::string_view bytes, size_t at);

// The text read as hexadecimal up to its first NUL: digits 0-9, A-F in either
// case; eight digits give a signed 32-bit number ("FFFFFFFF" is -1). No digit,
// another character, or more than 32 significant bits throws ConversionError.
int32_t HexToInt(std::string_view text);
// The same with an optional sign and decimal digits, within 32 bits.
int32_t DecimalToInt(std::string_view text);

// The text up to its first NUL.
std::string_view UpToNul(std::string_view text);

}  // namespace rideridu
