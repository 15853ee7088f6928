// The value rules of the primary and Exif decoder that are more than a code
// list or a number pattern: each turns a fetched value text into its shown
// text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rideridu {

// The `count` characters of `text` from the 1-based `position` on, fewer (or
// none) where the text ends first.
std::string_view CharsAt(std::string_view text, size_t position, size_t count);

// Eight characters "0"/"1": the low eight bits of the magnitude of n, most
// significant first (9 gives "00001001", -3 gives "00000011").
std::string BitText(int32_t n);

// The characters whose codes the text's hexadecimal digit pairs give ("3032"
// gives "02"); an odd last digit makes a character alone. An empty text or a
// pair that is not hexadecimal throws ConversionError.
std::string HexToChars(std::string_view text);

// "1/250 sec" below a tenth of a second, "0.50 sec" from there on.
std::string ExposureTimeText(std::string_view value, char decimal_separator);

// "Fired / auto mode / red-eye off" or "Did not fire" from the flash bits.
std::string FlashText(int32_t flash);

// "YCbCr", "RGB", ... from which of the digits 0 to 6 the text holds.
std::string ComponentConfigurationText(std::string_view value);

// The two ASCII digits held first in the value field ("52").
std::string SubSecondText(std::string_view value, bool intel_order);

// The four ASCII characters of a version field in file order ("0230").
std::string VersionText(std::string_view value, bool intel_order);

// The code of a one-byte value held inline: the low hexadecimal digit of the
// byte. For a text that is not eight digits long, the digit at `fallback`
// (1-based; 0 for the last one) is read instead.
int32_t OneByteCode(std::string_view value, bool intel_order, size_t fallback);

// "RGGB" and the like from the codes of the first eight characters.
std::string ColourFilterPatternText(std::string_view value);

// "3616 pixels/unit": one more than the value, truncated toward zero.
std::string FocalPlaneResolutionText(std::string_view value,
                                     char decimal_separator);

// "8 8 8 0": the codes of the first four characters, 0 beyond the end.
std::string BitsPerSampleText(std::string_view value);

}  // namespace rideridu
