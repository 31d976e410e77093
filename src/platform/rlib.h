#pragma once
// Plain routines of the platform library: diagnostics hooks, ASCII classification, bounded
// string and memory routines, number parsers and byte order. Failures are 32-bit codes with
// the top bit set; 0 is success.

#include <cstdint>

class RVariant;

// Result codes shared by the routines below.
constexpr uint32_t RLIB_OK = 0;
constexpr uint32_t RLIB_E_ARGUMENT = 0x80000001u;   // invalid argument
constexpr uint32_t RLIB_E_RANGE = 0x80000002u;      // out of range or malformed text
constexpr uint32_t RLIB_E_NULL = 0x80000003u;       // null pointer or zero size
constexpr uint32_t RLIB_E_NOT_FOUND = 0x80000004u;  // bound reached without terminator
constexpr uint32_t RLIB_E_CUT = 0x80000005u;        // copy cut at the destination's size
constexpr uint32_t RLIB_STRNCPY_CUT = 5;            // rlib_strncpy: copy cut (not a failure)

// Diagnostics hooks: each returns 0. Messages go nowhere; the head calls only remember the
// base name of the source file.
uint32_t rlib_cfg_dbgbrk(const char* file, int line);
uint32_t rlib_cfg_devicelog_head(const char* file, int line);
uint32_t rlib_cfg_devicelog_msg(const char* message);
uint32_t rlib_cfg_harderror_head(const char* file);
uint32_t rlib_cfg_harderror_msg(const char* message);
// The base name remembered by the last head call (null before any).
const char* rlib_cfg_lastSourceName();

inline uint32_t R_CONSTANT_UINT(uint32_t v) { return v; }
inline int32_t R_CONSTANT_SINT(int32_t v) { return v; }
inline float R_CONSTANT_FLOAT(float v) { return v; }
inline double R_CONSTANT_DOUBLE(double v) { return v; }
inline const char* R_CONSTANT_STRING(const char* v) { return v; }

// ASCII classification: nonzero for true; anything outside 0..127 is in no class.
int rlib_isblank(int c);
int rlib_isspace(int c);
int rlib_isalnum(int c);
int rlib_isalpha(int c);
int rlib_iscntrl(int c);
int rlib_isprint(int c);
int rlib_isgraph(int c);
int rlib_ispunct(int c);
int rlib_isdigit(int c);
int rlib_isxdigit(int c);
int rlib_isupper(int c);
int rlib_islower(int c);
int rlib_toupper(int c);
int rlib_tolower(int c);

// Length before the first NUL, examining indexes 0..max (index max included).
uint32_t rlib_strnlen(const char* s, uint32_t max, uint32_t* length);
// Length before the first NUL, examining indexes 0..max-1 only.
uint32_t rlib_strnlen_s(const char* s, uint32_t max, uint32_t* length);
// 0 equal, 1 a greater, 2 a smaller; bytes compare as signed 8-bit values.
uint32_t rlib_strncmp(const char* a, const char* b, uint32_t n);
uint32_t rlib_strcpy_s(char* dst, uint32_t dstSize, const char* src);
// dst needs n + 1 bytes: the NUL goes after at most n copied bytes.
uint32_t rlib_strncpy(char* dst, const char* src, uint32_t n);
uint32_t rlib_strnchr(const char* s, int ch, uint32_t max, const char** found);
uint32_t rlib_memset(void* p, int byte, uint32_t n);
uint32_t rlib_memsetlong(void* p, uint32_t value, uint32_t n);
uint32_t rlib_memncpy(void* dst, const void* src, uint32_t n);
// 0 equal, 1 a greater, 2 a smaller; bytes compare unsigned.
uint32_t rlib_memncmp(const void* a, const void* b, uint32_t n);

// Number parsers.
uint32_t rlib_strntol(int* out, const char* s, const char** end, int base, unsigned maxLen);
uint32_t rlib_strntoul(unsigned* out, const char* s, const char** end, int base, unsigned maxLen);
uint32_t rlib_strntod(double* out, const char* s, const char** end, unsigned maxLen);

enum CATEGORY_RLIB_TYPE : uint32_t {
    CATEGORY_RLIB_UINT = 0,
    CATEGORY_RLIB_SINT = 1,
    CATEGORY_RLIB_FLOAT = 2,
};

// Parses a C-style number literal. value (may be null) gets 32 bits: unsigned, signed or
// float by category. 0 when the text ended with a NUL within len, 1 when it ran to len.
uint32_t rlib_str2value(void* value, unsigned* category, const char* text, unsigned long len);
uint32_t rlib_str2RVariant(RVariant* out, CATEGORY_RLIB_TYPE* category, const char* text, unsigned long len);

// Byte order.
uint32_t rlib_swapEndian(void* p, int size);
uint32_t rlib_swapEndianArray(unsigned char* p, unsigned byteCount, unsigned short elementSize);
