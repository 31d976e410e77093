#pragma once
// Whole-text conversion between UTF-8 and UTF-16. Both read up to the first NUL within the
// given size, write a terminated result and return the number of units (bytes) of the whole
// output including the terminator; 0 when it does not fit or the input is unusable. With a
// null destination and a size of 0 they only measure.

unsigned int Charcode_Utf8toUtf16(const char* src, unsigned int srcBytes, unsigned short* dst, unsigned int dstUnits);
unsigned int Charcode_Utf16toUtf8(const unsigned short* src, unsigned int srcUnits, char* dst, unsigned int dstBytes);
