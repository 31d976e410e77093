#pragma once
// Bounded formatted output. Conversions: %d %u %x %X %c %s %% with the flags '-', '+', '0'
// and a decimal width; no precision, no length modifier. The output is cut to size - 1
// characters and always terminated. Results: 0, or 0x80000000 for a null buffer or format
// or a size of 0. written (may be null) gets the characters stored, without the NUL.
#include <cstdarg>
#include <cstddef>

unsigned int rlib_snprintf(char* buffer, unsigned int size, unsigned int* written, const char* format, ...);
unsigned int rlib_vsnprintf(char* buffer, unsigned int size, unsigned int* written, const char* format,
                            va_list args);
// The same for wide characters: %c takes a wide character and %s a wide text.
unsigned int rlib_wsnprintf(wchar_t* buffer, unsigned int size, unsigned int* written, const wchar_t* format,
                            ...);
unsigned int rlib_wvsnprintf(wchar_t* buffer, unsigned int size, unsigned int* written,
                             const wchar_t* format, va_list args);
