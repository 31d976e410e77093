#pragma once

#include "mixer/params/TextReaders.h"
#include "platform/RVariant.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

namespace Pexa {

// A text fixed at compile time, usable as a template argument (the unit of a converter).
template <char... C>
struct type_string
{
    static constexpr char value[sizeof...(C) + 1] = {C..., '\0'};
    static constexpr std::size_t size = sizeof...(C);
};

}  // namespace Pexa

// Text converters: stateless types whose static toText shows a parameter value and whose
// static fromText reads a typed text back (an invalid value when the text is refused).
namespace TK46 {

// Whether a table may start with minus infinity, shown "-\u221e".
enum InfType : int { NoInfinity = 0, MinusInfinity = 2 };

// The SI prefix fromText accepts before the unit (the reader's prefix flags).
enum SiUnit : int { NoPrefix = 0, MilliPrefix = 1, KiloPrefix = 2 };

// "-" followed by U+221E, shown for minus infinity.
inline constexpr char kMinusInfinityText[] = "-\xE2\x88\x9E";

// A number with a fixed count of decimals and a unit.
template <int Decimals, typename Unit, InfType Inf, SiUnit Si>
struct tk46_default_text_conv
{
    static std::string toText(RVariant const& value)
    {
        const float v = value.toFloat(nullptr);
        if (Inf == MinusInfinity && v <= -std::numeric_limits<float>::infinity())
            return kMinusInfinityText;
        return format_number(v, Decimals) + Unit::value;
    }

    static RVariant fromText(std::string const& text)
    {
        if (Inf == MinusInfinity) {
            RVariant inf = read_infinity(text, 0, 15);
            if (inf.isValid())
                return inf;
        }
        if (std::strcmp(Unit::value, "ms") == 0)
            return read_time_ms(text);
        return read_number_with_unit(text, Unit::value, Si);
    }
};

// Frequencies in Hz, shown in Hz or kHz with three significant digits or so.
struct freq_text_conv
{
    static std::string toText(RVariant const& value);
    static RVariant fromText(std::string const& text);
};

// Compression ratios "N : 1"; plus infinity is "INF : 1".
struct ratio_text_conv
{
    static std::string toText(RVariant const& value);
    static RVariant fromText(std::string const& text);
};

// Attack times in ms.
struct comp_attack_text_conv
{
    static std::string toText(RVariant const& value);
    static RVariant fromText(std::string const& text);
};

struct ducker_attack_text_conv : comp_attack_text_conv
{
};

// Hold times in ms.
struct ducker_hold_text_conv
{
    static std::string toText(RVariant const& value);
    static RVariant fromText(std::string const& text);
};

// Decay times, shown in ms below one second and in s above.
struct ducker_decay_text_conv
{
    static std::string toText(RVariant const& value);
    static RVariant fromText(std::string const& text);
};

// Delay times stored in tenths of a millisecond.
struct delay_time_text_conv
{
    static std::string toText(RVariant const& value);
    static RVariant fromText(std::string const& text);
};

// Output delay stored in fiftieths of a millisecond.
struct output_delay_time_text_conv
{
    static std::string toText(RVariant const& value);
    static RVariant fromText(std::string const& text);
};

// Output delay stored in hundredths of a video frame.
struct output_delay_frame_text_conv
{
    static std::string toText(RVariant const& value);
    static RVariant fromText(std::string const& text);
};

// Reverb low-pass frequency stored in kHz; typed in Hz or kHz.
struct reverb_lpf_freq_text_conv
{
    static std::string toText(RVariant const& value);
    static RVariant fromText(std::string const& text);
};

// Voice-effect low-pass cut-off stored in kHz; plus infinity is the open filter, "Thru".
struct vt_lpf_cut_off_text_conv
{
    static std::string toText(RVariant const& value);
    static RVariant fromText(std::string const& text);
};

}  // namespace TK46

namespace Pexa {
namespace TextExpressions {

// Pan positions: "L63" ... "C" ... "R63".
struct pan_text_conv
{
    static std::string toText(RVariant const& value);
    static RVariant fromText(std::string const& text);
};

template <typename T>
struct default_conv;

// Choice lists: the text is the value; whether it is an entry is the finder's business.
template <>
struct default_conv<char const*>
{
    static std::string toText(RVariant const& value);
    static RVariant fromText(std::string const& text);
};

}  // namespace TextExpressions
}  // namespace Pexa
