#pragma once
// UTF-16 to UTF-8 conversion for the strings the USB driver reports.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Pexa {
namespace Unicode {
namespace details {

// UTF-8 lead-byte marks by sequence length (index = length - 1).
extern const uint8_t FIRST_BYTE_MARK[4];

// Returns U+FFFD in lenient mode; throws std::runtime_error("... Illegal character found.")
// in strict mode.
char32_t check_strict(bool strict);

// Converts [begin, end) into [out, outEnd) and returns the number of bytes written. Stops
// without error when the output is exactly full; throws std::runtime_error when the next
// character does not fit, or on an invalid unit in strict mode. An unpaired surrogate
// becomes U+FFFD in lenient mode; the unit after a lone high surrogate is kept.
std::size_t utf16to8(const uint16_t* begin, const uint16_t* end, uint8_t* out, uint8_t* outEnd,
                     bool strict);

using Converter = std::size_t (*)(const uint16_t*, const uint16_t*, uint8_t*, uint8_t*, bool);

} // namespace details

// Converts a whole UTF-16 text with converter (4 output bytes reserved per unit).
std::string toUtf8(const std::u16string& text, details::Converter converter = details::utf16to8,
                   bool strict = false);

} // namespace Unicode
} // namespace Pexa
