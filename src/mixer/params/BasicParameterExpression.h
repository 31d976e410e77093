#pragma once

#include "mixer/params/IParameterExpression.h"
#include "mixer/params/ParameterFinders.h"

#include <algorithm>

namespace Pexa {

// An expression over static tables it neither owns nor copies. The first table serves every
// operation; the second is read only when stepping coarsely (table 1). A literal type: every
// expression object is a constant, ready before any code runs.
template <typename Table1, typename Table2, typename Finder, typename Converter>
class BasicParameterExpression final : public IParameterExpression
{
    using Traits1 = TableTraits<Table1>;

public:
    constexpr BasicParameterExpression(Table1 const* first, Table2 const* second)
        : m_pTable1(first), m_pTable2(second)
    {
    }

    uint32_t count() const override { return Traits1::size(*m_pTable1); }

    RVariant valueAt(uint32_t index) const override
    {
        if (index >= Traits1::size(*m_pTable1))
            return RVariant();
        return Traits1::make(Traits1::at(*m_pTable1, index));
    }

    uint32_t nearestIndex(RVariant const& value) const override
    {
        typename Traits1::Value v{};
        if (!Traits1::read(value, v))
            return kNotFound;
        return Finder::find(*m_pTable1, v);
    }

    uint32_t valueType() const override { return Traits1::kind; }

    std::string toText(RVariant const& value) const override { return Converter::toText(value); }

    RVariant fromText(std::string const& text) const override { return Converter::fromText(text); }

    RVariant stepValue(RVariant const& value, int32_t steps, int32_t table) const override
    {
        if (table == 0)
            return step(*m_pTable1, value, steps);
        if (table == 1)
            return step(*m_pTable2, value, steps);
        return RVariant();
    }

private:
    template <typename Table>
    static RVariant step(Table const& t, RVariant const& value, int32_t steps)
    {
        using T = TableTraits<Table>;
        const uint32_t n = T::size(t);
        typename T::Value v{};
        if (n == 0 || !T::read(value, v))
            return RVariant();
        uint32_t p = Finder::find(t, v);
        // A text that is in no entry of a choice list counts as one past the end.
        if (p == kNotFound)
            p = n;
        const int64_t target = std::clamp<int64_t>(static_cast<int64_t>(p) + steps, 0, n - 1);
        return T::make(T::at(t, static_cast<uint32_t>(target)));
    }

    Table1 const* m_pTable1;
    Table2 const* m_pTable2;
};

}  // namespace Pexa
