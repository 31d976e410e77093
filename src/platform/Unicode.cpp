/*
 * Turns UTF-16 units into UTF-8 bytes. utf16to8 takes one code point at a time, joins surrogate
 * pairs and writes one to four bytes into the caller's range. Unpaired surrogates go through
 * check_strict, which throws or supplies a replacement. toUtf8 provides a buffer, runs the chosen
 * converter and copies the written part into a string.
 */
#include "platform/Unicode.h"

#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace Pexa {
namespace Unicode {
namespace details {

const uint8_t FIRST_BYTE_MARK[4] = {0x00, 0xC0, 0xE0, 0xF0};

namespace {

// The caller passes its own line, since __LINE__ in here would name this function.
[[noreturn]] void raise(const char* text, int line)
{
    std::string message = typeid(std::runtime_error).name();
    message += ": ";
    message += text;
    message += "\n[File] ";
    message += __FILE__;
    message += "\n[Line] ";
    message += std::to_string(line);
    throw std::runtime_error(message);
}

constexpr char32_t kReplacement = 0xFFFD;

} // namespace

char32_t check_strict(bool strict)
{
    if (strict) {
        raise("Illegal character found.", __LINE__);
    }
    return kReplacement;
}

std::size_t utf16to8(const uint16_t* begin, const uint16_t* end, uint8_t* out, uint8_t* outEnd,
                     bool strict)
{
    if (begin == nullptr || out == nullptr || begin >= end || out >= outEnd) {
        return 0;
    }
    uint8_t* const start = out;
    const uint16_t* in = begin;
    while (in < end && out < outEnd) {
        char32_t cp = *in++;
        if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = check_strict(strict);
        } else if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (in < end && *in >= 0xDC00 && *in <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (*in - 0xDC00);
                ++in;
            } else {
                // Only the lone high surrogate is replaced; the next unit is read on its own.
                cp = check_strict(strict);
            }
        }

        std::size_t length = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        // Checked before any byte is written, so no partial sequence is left behind.
        if (static_cast<std::size_t>(outEnd - out) < length) {
            raise("Cannot add characters to buffer, output is too small.", __LINE__);
        }
        // Fills from the back because the lowest six bits go last: U+20AC becomes E2 82 AC.
        for (std::size_t i = length - 1; i > 0; --i) {
            out[i] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
            cp >>= 6;
        }
        out[0] = static_cast<uint8_t>(FIRST_BYTE_MARK[length - 1] | cp);
        out += length;
    }
    return static_cast<std::size_t>(out - start);
}

} // namespace details

std::string toUtf8(const std::u16string& text, details::Converter converter, bool strict)
{
    if (text.empty()) {
        return std::string();
    }
    // utf16to8 needs at most three bytes per unit, as a surrogate pair yields four for two units,
    // so it cannot run out of room here.
    std::vector<uint8_t> buffer(text.size() * 4);
    const auto* units = reinterpret_cast<const uint16_t*>(text.data());
    const std::size_t written =
        converter(units, units + text.size(), buffer.data(), buffer.data() + buffer.size(), strict);
    return std::string(reinterpret_cast<const char*>(buffer.data()), written);
}

} // namespace Unicode
} // namespace Pexa
