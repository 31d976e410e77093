/*
 * Formats numbers and parses typed ones, independently of the user's locale. read_number splits a
 * text into a number and the rest; read_number_with_unit and read_time_ms then check that rest as
 * a unit and scale the number. Infinity takes a separate path through read_infinity, which callers
 * try first. A refused text is reported as an invalid RVariant, or as ok left unset in NumberText.
 */
#include "mixer/params/TextReaders.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <regex>

namespace TK46 {

namespace {

// This is 2 to the power 24; up to that size a float holds every integer exactly.
constexpr double kNumberLimit = 16777216.0;

// The application sets the user's locale, which may use "," as decimal point; the readers
// always parse in the C locale.
locale_t cLocale()
{
    // Created once on first use and kept for the life of the program. newlocale can fail and
    // return null, which is why read_number has a strtod fallback.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

struct InfinityForm
{
    // Group of spellings this one belongs to; a caller's mask switches whole groups on or off.
    uint32_t bit;
    char const* text;
};

constexpr InfinityForm kPositiveForms[] = {
    {0x1, "oo"},       {0x1, "OO"},       {0x2, "infinity"}, {0x2, "INFINITY"},
    {0x4, "inf"},      {0x4, "INF"},      {0x8, "\xE2\x88\x9E"},
    {0x1000, "Thru"},  {0x1000, "thru"},  {0x1000, "THRU"},
    {0x1000, "Through"}, {0x1000, "through"}, {0x1000, "THROUGH"},
};

constexpr InfinityForm kNegativeForms[] = {
    {0x1, "-oo"},  {0x1, "-OO"},  {0x2, "-infinity"}, {0x2, "-INFINITY"},
    {0x4, "-inf"}, {0x4, "-INF"}, {0x8, "-\xE2\x88\x9E"},
};

}  // namespace

std::string format_number(double value, int decimals)
{
    // Wide enough for any double in fixed notation with a few decimals.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return std::string();
    return std::string(buf, res.ptr);
}

NumberText read_number(std::string const& text)
{
    NumberText out;
    // strtod would itself accept "inf" as a number, so a text containing either spelling is turned
    // away here.
    if (text.size() >= 3 && (text.find("inf") != std::string::npos || text.find("INF") != std::string::npos))
        return out;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const locale_t loc = cLocale();
    double d = loc != static_cast<locale_t>(nullptr) ? strtod_l(begin, &end, loc) : std::strtod(begin, &end);
    // No progress means there was no number, as in an empty text. A number outside the range of
    // double, such as "1e999", is refused, not clamped.
    if (end == begin || errno == ERANGE)
        return out;
    // The clamp precedes any unit scaling, so a "k" can still carry the final value past the
    // limit.
    if (d > kNumberLimit)
        d = kNumberLimit;
    else if (d < -kNumberLimit)
        d = -kNumberLimit;
    out.value = static_cast<float>(d);
    // For "1.5kHz" the value is 1.5 and the rest is "kHz".
    out.rest = text.substr(static_cast<std::size_t>(end - begin));
    out.ok = true;
    return out;
}

bool unit_suffix_matches(std::string const& rest, std::string const& unit, std::string const& prefix)
{
    // The pattern accepts nothing longer than prefix and unit together; long typed texts
    // need not reach the regular-expression engine.
    if (rest.size() > prefix.size() + unit.size())
        return false;
    try {
        // With unit "Hz" and prefix "k" this accepts "", "k", "kHz" and "Hz", case-sensitively.
        // Both strings enter the pattern unescaped, so they must not contain regular-expression
        // operators.
        const std::regex re("^(" + prefix + "|" + prefix + unit + "|" + unit + ")?$", std::regex::ECMAScript);
        return std::regex_match(rest, re);
    } catch (...) {
        return false;
    }
}

RVariant read_number_with_unit(std::string const& text, std::string const& unit, int prefixFlags)
{
    const NumberText n = read_number(text);
    if (!n.ok)
        return RVariant();
    const char* prefix = (prefixFlags & 2) ? "k" : (prefixFlags & 1) ? "m" : "";
    if (!unit_suffix_matches(n.rest, unit, prefix))
        return RVariant();
    float v = n.value;
    if (prefixFlags & 2) {
        // The suffix has already matched, so a "k" in it is the prefix as long as the unit has no
        // "k" of its own; the same holds for "m" below.
        if (n.rest.find('k') != std::string::npos)
            v *= 1000.0f;
    } else if (prefixFlags & 1) {
        if (n.rest.find('m') != std::string::npos)
            v *= 0.001f;
    }
    return RVariant(v);
}

RVariant read_infinity(std::string const& text, uint32_t positiveMask, uint32_t negativeMask)
{
    for (const InfinityForm& f : kPositiveForms) {
        // The whole text must equal a listed spelling, including its case. A mask of 0 disables
        // that sign.
        if ((positiveMask & f.bit) && text == f.text)
            return RVariant(std::numeric_limits<float>::infinity());
    }
    for (const InfinityForm& f : kNegativeForms) {
        if ((negativeMask & f.bit) && text == f.text)
            return RVariant(-std::numeric_limits<float>::infinity());
    }
    return RVariant();
}

RVariant read_time_ms(std::string const& text)
{
    const NumberText n = read_number(text);
    if (!n.ok)
        return RVariant();
    float v = n.value;
    // Seconds are handled first because the "ms" check would refuse a lone "s". "2s" gives 2000,
    // while "2ms" and "2" both give 2.
    if (n.rest == "s")
        v *= 1000.0f;
    else if (!unit_suffix_matches(n.rest, "ms", ""))
        return RVariant();
    return RVariant(v);
}

}  // namespace TK46
