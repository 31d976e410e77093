#pragma once

#include "mixer/params/IParameterExpression.h"
#include "mixer/params/Range.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Pexa {

// What an expression needs to know about each kind of table: its length, its entries,
// which value kinds it reads and which kind it gives out.
template <typename Table>
struct TableTraits;

template <std::size_t N>
struct TableTraits<std::array<float, N>>
{
    using Value = float;
    static constexpr uint32_t kind = RVariant::FLOAT;
    static uint32_t size(std::array<float, N> const&) { return static_cast<uint32_t>(N); }
    static float at(std::array<float, N> const& t, uint32_t i) { return t[i]; }
    // SINT, UINT and FLOAT all convert to float.
    static bool read(RVariant const& v, float& out)
    {
        bool ok = false;
        out = v.toFloat(&ok);
        return ok;
    }
    static RVariant make(float v) { return RVariant(v); }
};

// Integer tables read SINT and UINT only: a FLOAT never converts to an integer.
struct IntTableTraits
{
    using Value = int;
    static constexpr uint32_t kind = RVariant::SINT;
    static bool read(RVariant const& v, int& out)
    {
        bool ok = false;
        out = v.toInt32(&ok);
        return ok;
    }
    static RVariant make(int v) { return RVariant(v); }
};

template <std::size_t N>
struct TableTraits<std::array<int, N>> : IntTableTraits
{
    static uint32_t size(std::array<int, N> const&) { return static_cast<uint32_t>(N); }
    static int at(std::array<int, N> const& t, uint32_t i) { return t[i]; }
};

template <>
struct TableTraits<Range<int>> : IntTableTraits
{
    static uint32_t size(Range<int> const& r) { return r.size(); }
    static int at(Range<int> const& r, uint32_t i) { return r[i]; }
};

template <std::size_t N>
struct TableTraits<std::array<char const*, N>>
{
    using Value = char const*;
    static constexpr uint32_t kind = RVariant::STRING;
    static uint32_t size(std::array<char const*, N> const&) { return static_cast<uint32_t>(N); }
    static char const* at(std::array<char const*, N> const& t, uint32_t i) { return t[i]; }
    static bool read(RVariant const& v, char const*& out)
    {
        bool ok = false;
        out = v.toString(&ok);
        return ok && out != nullptr;
    }
    // An entry without text is given out as the empty text.
    static RVariant make(char const* v) { return RVariant(v != nullptr ? v : "", 1024u); }
};

namespace detail {

// Compares the distances to both neighbours in the table's own arithmetic: single
// precision for floats; integers are widened so that no distance can overflow.
inline bool nearerToLower(float v, float lower, float upper) { return (v - lower) < (upper - v); }
inline bool nearerToLower(int v, int lower, int upper)
{
    return (static_cast<int64_t>(v) - lower) < (static_cast<int64_t>(upper) - v);
}

}  // namespace detail

// Nearest entry of an ascending table. A value exactly halfway goes to the higher entry;
// among repeated entries an equal value gets the first of them. NaN gets position 0.
struct find_by_binary_search_nearest
{
    template <typename Table>
    static uint32_t find(Table const& table, typename TableTraits<Table>::Value v)
    {
        using T = TableTraits<Table>;
        const uint32_t n = T::size(table);
        if (n == 0)
            return IParameterExpression::kNotFound;
        uint32_t lo = 0;
        uint32_t hi = n;
        while (lo < hi) {
            const uint32_t mid = lo + (hi - lo) / 2;
            if (T::at(table, mid) < v)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == 0)
            return 0;
        if (lo == n)
            return n - 1;
        return detail::nearerToLower(v, T::at(table, lo - 1), T::at(table, lo)) ? lo - 1 : lo;
    }
};

// First entry whose text equals the value byte for byte. Entries without text are skipped.
struct find_char_str
{
    template <std::size_t N>
    static uint32_t find(std::array<char const*, N> const& table, char const* v)
    {
        for (uint32_t i = 0; i < N; ++i) {
            if (table[i] != nullptr && std::strcmp(table[i], v) == 0)
                return i;
        }
        return IParameterExpression::kNotFound;
    }
};

}  // namespace Pexa

namespace TK46 {

// As the plain nearest search, but every value below the smallest finite entry goes to a
// leading minus infinity and every value above the largest to a trailing plus infinity.
struct find_by_binary_search_nearest_or_infinity
{
    template <std::size_t N>
    static uint32_t find(std::array<float, N> const& table, float v)
    {
        constexpr float inf = std::numeric_limits<float>::infinity();
        if (N >= 2 && table[0] == -inf && v < table[1])
            return 0;
        if (N >= 2 && table[N - 1] == inf && v > table[N - 2])
            return static_cast<uint32_t>(N - 1);
        return Pexa::find_by_binary_search_nearest::find(table, v);
    }
};

}  // namespace TK46
