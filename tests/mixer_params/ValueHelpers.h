/*
 * Test tables state their inputs as plain aggregates, and the tagged value exists only once make()
 * runs. All three numeric kinds share one double, which holds every 32-bit integer exactly.
 */
#pragma once

#include "platform/RVariant.h"

#include <limits>
#include <string>

// A value to build inside a test (tables of cases hold these, not tagged values).
struct Val
{
    enum Kind { SInt, UInt, Float, Text } kind;
    double number;
    // Borrowed, so the characters must stay alive until make() has run; null for the numeric
    // kinds.
    const char* text;

    RVariant make() const
    {
        switch (kind) {
        case SInt: return RVariant(static_cast<int>(number));
        case UInt: return RVariant(static_cast<unsigned int>(number));
        case Float: return RVariant(static_cast<float>(number));
        case Text: break;
        }
        // Text is handled after the switch, so every path returns a value.
        return RVariant(text, 1024u);
    }
};

inline Val si(int v) { return {Val::SInt, double(v), nullptr}; }
inline Val ui(unsigned v) { return {Val::UInt, double(v), nullptr}; }
inline Val fl(double v) { return {Val::Float, v, nullptr}; }
inline Val tx(const char* v) { return {Val::Text, 0.0, v}; }

constexpr double kInf = std::numeric_limits<double>::infinity();

inline constexpr unsigned kKindSInt = RVariant::SINT;
inline constexpr unsigned kKindString = RVariant::STRING;
inline constexpr unsigned kKindFloat = RVariant::FLOAT;
