// Typed parameter text is outside input: every expression reads it, and whatever it gives
// back must be safe to show, look up and step.
#include "mixer/params/TK46Expressions.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The value the parameter accessor would store: the converter's value in the table's kind.
RVariant inTablesKind(Pexa::IParameterExpression const& e, RVariant const& v)
{
    if (e.valueType() == RVariant::SINT && v.getType() == RVariant::FLOAT) {
        const float f = v.toFloat();
        if (!(std::fabs(f) < 2.0e9f))
            return RVariant(0);
        return RVariant(static_cast<int>(std::lround(f)));
    }
    return v;
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One expression per input, picked by the first byte (which stays part of the text), so
    // that each run is cheap; mutating that byte reaches the others.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Pexa::IParameterExpression* e = TK46::ALL_EXPRESSIONS[size ? data[0] % TK46::kExpressionCount : 0];
    const RVariant v = e->fromText(text);
    if (!v.isValid())
        return 0;
    check(v.getType() == RVariant::FLOAT || v.getType() == RVariant::SINT || v.getType() == RVariant::STRING);
    (void)e->toText(v);
    const RVariant stored = inTablesKind(*e, v);
    const uint32_t index = e->nearestIndex(stored);
    check(index < e->count() || index == Pexa::IParameterExpression::kNotFound);
    if (index != Pexa::IParameterExpression::kNotFound)
        (void)e->toText(e->valueAt(index));
    for (int32_t table = 0; table < 2; ++table) {
        const RVariant up = e->stepValue(stored, 1, table);
        if (up.isValid())
            check(up.getType() == e->valueType());
        (void)e->stepValue(stored, -1, table);
    }
    return 0;
}
