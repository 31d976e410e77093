/*
 * Packs version numbers into one 32-bit code, unpacks them again and prints them. Printing relies
 * on decoding, which checks the code first, so a malformed code yields a placeholder text instead
 * of odd numbers.
 */
#include "platform/codec/rlib_version.h"

#include "platform/codec/rlib_format.h"
#include "platform/rlib.h"

namespace {

constexpr unsigned int kFailure = 0x80000000u;
constexpr uint32_t kTypeR = 0x52;
constexpr uint32_t kTypeV = 0x56;

// The major byte is not checked, as all its values are valid.
bool validCode(uint32_t code)
{
    const uint32_t top = code >> 24;
    return (code & 0xFF) <= 25 && (top == kTypeR || top == kTypeV) && ((code >> 8) & 0xFF) <= 99;
}

}  // namespace

unsigned int rlib_encodeVersion(uint32_t* code, uint32_t type, uint32_t major, uint32_t minor, uint32_t patch,
                                char letter)
{
    if (code == nullptr) {
        rlib_cfg_dbgbrk(__FILE__, __LINE__);
        return kFailure;
    }
    *code = 0;
    const int lower = rlib_tolower(static_cast<unsigned char>(letter));
    // Minor and patch must be single digits, or minor * 10 + patch could not be split again. Type
    // 1 with 1, 2, 3 and 'b' gives 0x56011701, where 0x17 is 23. An uppercase letter encodes like
    // its lowercase form.
    if (type > 1 || major > 255 || minor > 9 || patch > 9 || lower < 'a' || lower > 'z') {
        return kFailure;
    }
    *code = (type == 0 ? kTypeR : kTypeV) << 24 | major << 16 | (minor * 10 + patch) << 8 |
            static_cast<uint32_t>(lower - 'a');
    return 0;
}

unsigned int rlib_decodeVersion(int* isV, uint32_t* major, uint32_t* minor, uint32_t* patch, char* letter,
                                uint32_t code)
{
    if (!validCode(code)) {
        return kFailure;
    }
    const uint32_t minorPatch = (code >> 8) & 0xFF;
    // With every output null, the call just checks the code.
    if (isV != nullptr) *isV = (code >> 24) == kTypeV ? 1 : 0;
    if (major != nullptr) *major = (code >> 16) & 0xFF;
    if (minor != nullptr) *minor = minorPatch / 10;
    if (patch != nullptr) *patch = minorPatch % 10;
    if (letter != nullptr) *letter = static_cast<char>('a' + (code & 0xFF));
    return 0;
}

unsigned int rlib_makeVersionString(char* buffer, uint32_t size, uint32_t code)
{
    int isV = 0;
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t patch = 0;
    char letter = 'a';
    if (rlib_decodeVersion(&isV, &major, &minor, &patch, &letter, code) != 0) {
        rlib_snprintf(buffer, size, nullptr, "V?.???");
        return kFailure;
    }
    const char type = isV ? 'V' : 'R';
    // Letter 'a' is left out of the text. A text cut to a small buffer still counts as success.
    const unsigned int r = letter == 'a'
                               ? rlib_snprintf(buffer, size, nullptr, "%c%d.%d%d", type, major, minor, patch)
                               : rlib_snprintf(buffer, size, nullptr, "%c%d.%d%d%c", type, major, minor, patch,
                                               letter);
    return r == 0 ? 0 : kFailure;
}
