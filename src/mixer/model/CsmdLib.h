#pragma once
// Byte routines of the mixer model. Sizes are explicit; nothing here reads past n bytes.

#include <cstdint>

class CsmdLib {
public:
    static uint8_t* MemSet(uint8_t* dst, uint8_t byte, uint32_t n);
    static uint8_t* MemNcpy(uint8_t* dst, const uint8_t* src, uint32_t n);
    // Copies n bytes; with compare set, answers 1 when any byte differed from the old contents.
    static uint32_t MemCmpCpy(uint32_t compare, uint8_t* dst, const uint8_t* src, uint32_t n);
    // Null when equal, else just past the first differing byte of a.
    static const uint8_t* MemNcmp(const uint8_t* a, const uint8_t* b, uint32_t n);
    // Null when the strings agree up to the first NUL or for n characters, else the first
    // difference in a.
    static const char* StrNcmp(const char* a, const char* b, uint32_t n);
    // Copies up to n characters including the NUL; a source of n or more characters leaves
    // dst without a NUL.
    static char* StrNcpy(char* dst, const char* src, uint32_t n);
    static int32_t PrmClip(int32_t v, int32_t min, int32_t max);
    // mode 0 reads bit `bit` of base; otherwise sets (on == 1) or clears it and answers 1
    // when the byte changed.
    static uint32_t SetBitPtn(uint32_t mode, uint32_t on, uint32_t bit, uint32_t size, uint8_t* base);
};
