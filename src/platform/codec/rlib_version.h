#pragma once
// 32-bit version codes: top byte 'R' (type 0) or 'V' (type 1), then the major number,
// minor * 10 + patch, and the letter index ('a' = 0). Text form "V1.23b".
#include <cstdint>

unsigned int rlib_encodeVersion(uint32_t* code, uint32_t type, uint32_t major, uint32_t minor, uint32_t patch,
                                char letter);
// Outputs may be null; they are written only for a valid code.
unsigned int rlib_decodeVersion(int* isV, uint32_t* major, uint32_t* minor, uint32_t* patch, char* letter,
                                uint32_t code);
// "V1.23b" ("R1.23" for type 0, letter 'a'); "V?.???" and 0x80000000 for an invalid code.
unsigned int rlib_makeVersionString(char* buffer, uint32_t size, uint32_t code);
