/*
 * Converts through two lookup tables, after turning a double-byte code into a row and cell.
 */
#include "platform/codec/rlib_sjis.h"

#include "platform/codec/Cp932Tables.h"

unsigned int rlib_sjis2unicode(unsigned int code)
{
    if (code < 0x80) {
        return code;
    }
    const unsigned int lead = code >> 8;
    const unsigned int trail = code & 0xFF;
    // The gaps between ranges are closed up: lead 0x9F gives row 30 and 0xE0 row 31; trail 0x7E
    // gives cell 62 and 0x80 cell 63.
    int row = -1;
    if (lead >= 0x81 && lead <= 0x9F) {
        row = static_cast<int>(lead - 0x81);
    } else if (lead >= 0xE0 && lead <= 0xFC) {
        row = static_cast<int>(lead - 0xC1);
    }
    int cell = -1;
    if (trail >= 0x40 && trail <= 0x7E) {
        cell = static_cast<int>(trail - 0x40);
    } else if (trail >= 0x80 && trail <= 0xFC) {
        cell = static_cast<int>(trail - 0x41);
    }
    if (row < 0 || cell < 0) {
        return 0xFFFD;
    }
    return Cp932::kToUnicode[row][cell];
}

unsigned int rlib_unicode2sjis(unsigned int codePoint)
{
    return codePoint > 0xFFFF ? 0 : Cp932::kFromUnicode[codePoint];
}
