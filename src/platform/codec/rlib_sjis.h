#pragma once
// Conversion between Shift_JIS (code page 932) and Unicode.

// A single byte, or lead byte << 8 | trail byte, to its code point: 0 for an unassigned
// double-byte code, U+FFFD for anything that is not a code (half-width katakana included).
unsigned int rlib_sjis2unicode(unsigned int code);
// A code point to its code page 932 code (lead << 8 | trail, or one byte); 0 when none.
unsigned int rlib_unicode2sjis(unsigned int codePoint);
