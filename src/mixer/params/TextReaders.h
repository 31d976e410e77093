#pragma once

#include "platform/RVariant.h"

#include <cstdint>
#include <string>

// Readers that the text converters build their fromText from, and the number formatting
// their toText share. None of them depends on the process locale.
namespace TK46 {

struct NumberText
{
    float value = 0.0f;
    std::string rest;  // the text after the number
    bool ok = false;
};

// Fixed-point text with exactly `decimals` decimals, "." as the decimal point, exact ties
// to even, a leading "-" for negative values (also when they round to zero).
std::string format_number(double value, int decimals);

// The longest leading number (leading white space skipped; sign, decimals, exponent,
// hexadecimal forms, "nan" and infinity spelled in other cases). Texts holding "inf" or
// "INF" are refused; the value is clamped to +-16777216.
NumberText read_number(std::string const& text);

// True when rest is empty, prefix, prefix followed by unit, or unit.
bool unit_suffix_matches(std::string const& rest, std::string const& unit, std::string const& prefix);

// Prefix flags: 1 accepts "m" (milli), 2 accepts "k" (kilo); kilo wins when both are set.
RVariant read_number_with_unit(std::string const& text, std::string const& unit, int prefixFlags);

// Mask bits: 1 "oo", 2 "infinity", 4 "inf", 8 "\u221e", 0x1000 "thru"/"through" (positive only).
RVariant read_infinity(std::string const& text, uint32_t positiveMask, uint32_t negativeMask);

// A time in milliseconds: a plain number or "ms" is milliseconds, "s" is seconds.
RVariant read_time_ms(std::string const& text);

}  // namespace TK46
