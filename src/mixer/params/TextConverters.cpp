/*
 * Shows mixer parameter values as text and turns typed text back into values in the unit the
 * parameter is stored in. Each toText picks a scale, a number of decimals and a unit, then leaves
 * the digits to format_number. Most fromText functions hand the text to a shared reader and undo
 * the scale; a refused text comes back as an invalid RVariant, which callers pass on untouched.
 * Nothing here keeps state. Since toText rounds, reading its text back may give a slightly
 * different value, which a nearest-entry search can absorb.
 */
#include "mixer/params/TextConverters.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace TK46 {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Reads a parameter value as a number; a value of another kind reads as 0.
float numberOf(RVariant const& value) { return value.toFloat(nullptr); }

// The value is already in kHz, so only the unit is added: 8 gives "8.0kHz".
std::string kiloHertzText(RVariant const& value) { return format_number(numberOf(value), 1) + "kHz"; }

// The reader answers in Hz, hence the division. "8kHz" is read as 8000 and returned as 8, while a
// bare "8" means 8 Hz and returns 0.008.
RVariant kiloHertzFromText(std::string const& text)
{
    const RVariant hz = read_number_with_unit(text, "Hz", KiloPrefix);
    if (!hz.isValid())
        return hz;
    return RVariant(hz.toFloat(nullptr) / 1000.0f);
}

// The factor is the number of stored steps per millisecond: with 10, "12.5ms" becomes 125.
RVariant scaledTime(std::string const& text, float factor)
{
    const RVariant ms = read_time_ms(text);
    if (!ms.isValid())
        return ms;
    return RVariant(ms.toFloat(nullptr) * factor);
}

}  // namespace

std::string freq_text_conv::toText(RVariant const& value)
{
    bool ok = false;
    const float v = value.toFloat(&ok);
    if (!ok)
        return std::string();
    if (v >= 10000.0f)
        return format_number(static_cast<double>(v) / 1000.0, 1) + "kHz";
    if (v >= 1000.0f)
        return format_number(static_cast<double>(v) / 1000.0, 2) + "kHz";
    if (v >= 100.0f)
        return format_number(v, 0) + "Hz";
    if (v >= 10.0f)
        return format_number(v, 1) + "Hz";
    return format_number(v, 2) + "Hz";
}

RVariant freq_text_conv::fromText(std::string const& text) { return read_number_with_unit(text, "Hz", KiloPrefix); }

std::string ratio_text_conv::toText(RVariant const& value)
{
    const float v = numberOf(value);
    // Infinity has to be caught before formatting, which would otherwise print it as "inf : 1".
    if (v >= kInf)
        return "INF : 1";
    // Decimals shrink as the ratio grows: "4.00 : 1", "20.0 : 1", "100 : 1".
    const int decimals = v < 10.0f ? 2 : v < 100.0f ? 1 : 0;
    return format_number(v, decimals) + " : 1";
}

RVariant ratio_text_conv::fromText(std::string const& text)
{
    // Mask 15 admits the four infinity spellings but not "Thru" (bit 0x1000), and the 0 refuses
    // minus infinity. This must come before the number reader, which accepts none of these words.
    RVariant inf = read_infinity(text, 15, 0);
    if (inf.isValid())
        return inf;
    return read_number_with_unit(text, " : 1", NoPrefix);
}

std::string comp_attack_text_conv::toText(RVariant const& value)
{
    const float v = numberOf(value);
    return format_number(v, v < 10.0f ? 3 : 2) + "ms";
}

RVariant comp_attack_text_conv::fromText(std::string const& text) { return read_time_ms(text); }

std::string ducker_hold_text_conv::toText(RVariant const& value)
{
    const float v = numberOf(value);
    return format_number(v, v < 10.0f ? 2 : 1) + "ms";
}

RVariant ducker_hold_text_conv::fromText(std::string const& text) { return read_time_ms(text); }

std::string ducker_decay_text_conv::toText(RVariant const& value)
{
    const float v = numberOf(value);
    // 1500 is shown as "1.5s" and 999 as "999.0ms". Both forms can be typed back, because
    // read_time_ms understands "s" as well as "ms".
    if (v >= 1000.0f)
        return format_number(v / 1000.0f, 1) + "s";
    return format_number(v, 1) + "ms";
}

RVariant ducker_decay_text_conv::fromText(std::string const& text) { return read_time_ms(text); }

std::string delay_time_text_conv::toText(RVariant const& value)
{
    bool ok = false;
    const float v = value.toFloat(&ok);
    if (!ok)
        return std::string();
    // Ten stored steps make a millisecond, so 125 gives "12.5ms".
    return format_number(static_cast<double>(v) / 10.0, 1) + "ms";
}

RVariant delay_time_text_conv::fromText(std::string const& text) { return scaledTime(text, 10.0f); }

std::string output_delay_time_text_conv::toText(RVariant const& value)
{
    bool ok = false;
    const float v = value.toFloat(&ok);
    if (!ok)
        return std::string();
    // Doubling and dividing by 100 is a division by 50: 75 stored steps give "1.50ms", and the
    // factor 50 in fromText turns that back into 75.
    return format_number((v + v) / 100.0f, 2) + "ms";
}

RVariant output_delay_time_text_conv::fromText(std::string const& text) { return scaledTime(text, 50.0f); }

std::string output_delay_frame_text_conv::toText(RVariant const& value)
{
    bool ok = false;
    const float v = value.toFloat(&ok);
    if (!ok)
        return std::string();
    return format_number(v / 100.0f, 2) + "frame";
}

RVariant output_delay_frame_text_conv::fromText(std::string const& text)
{
    const RVariant frames = read_number_with_unit(text, "frame", NoPrefix);
    if (!frames.isValid())
        return frames;
    // The unit may be left out: "1.5frame" and "1.5" both give 150.
    return RVariant(frames.toFloat(nullptr) * 100.0f);
}

std::string reverb_lpf_freq_text_conv::toText(RVariant const& value) { return kiloHertzText(value); }

RVariant reverb_lpf_freq_text_conv::fromText(std::string const& text) { return kiloHertzFromText(text); }

std::string vt_lpf_cut_off_text_conv::toText(RVariant const& value)
{
    if (numberOf(value) >= kInf)
        return "Thru";
    return kiloHertzText(value);
}

RVariant vt_lpf_cut_off_text_conv::fromText(std::string const& text)
{
    // 0x100F is the infinity mask 0xF plus bit 0x1000, which adds the "Thru" and "Through"
    // spellings to those of the ratio reader.
    RVariant inf = read_infinity(text, 0x100F, 0);
    if (inf.isValid())
        return inf;
    return kiloHertzFromText(text);
}

}  // namespace TK46

namespace Pexa {
namespace TextExpressions {

std::string pan_text_conv::toText(RVariant const& value)
{
    // Widened, so that the most negative integer has a magnitude to show.
    const int64_t v = value.toInt32(nullptr);
    if (v == 0)
        return "C";
    if (v < 0)
        return "L" + std::to_string(-v);
    return "R" + std::to_string(v);
}

RVariant pan_text_conv::fromText(std::string const& text)
{
    if (text == "C")
        return RVariant(0);
    // The length test comes first, so an empty text is refused before its first character is
    // looked at.
    if (text.size() < 2 || (text[0] != 'L' && text[0] != 'R'))
        return RVariant();
    const char* begin = text.c_str() + 1;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would make a good number
    // look bad. The INT_MIN and INT_MAX tests matter where long is wider than int.
    errno = 0;
    const long n = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || n < INT_MIN || n > INT_MAX)
        return RVariant();
    if (text[0] == 'R')
        return RVariant(static_cast<int>(n));
    // The negation of the most negative integer does not fit.
    if (n == INT_MIN)
        return RVariant();
    // Left positions are stored as negative numbers: "L20" gives -20, "R20" gives 20.
    return RVariant(static_cast<int>(-n));
}

std::string default_conv<char const*>::toText(RVariant const& value)
{
    bool ok = false;
    const char* s = value.toString(&ok);
    // The null test is needed because building a std::string from a null pointer is undefined.
    return ok && s != nullptr ? std::string(s) : std::string();
}

RVariant default_conv<char const*>::fromText(std::string const& text) { return RVariant(text.c_str(), 1024u); }

}  // namespace TextExpressions
}  // namespace Pexa
