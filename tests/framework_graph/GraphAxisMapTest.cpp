#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/graph/GraphAxisMap.h"

namespace {

GraphAxisMap axis(double min, double max, double len, GraphAxisMap::MapType type, bool reversed) {
    GraphAxisMap a;
    a.updateMapType(type, reversed);
    a.updateAxisRange(min, max);
    a.updateCanvasLen(len);
    return a;
}

// The same with the canvas length accepted even when it is 0 (the initial value).
GraphAxisMap setAxis(double min, double max, double len, GraphAxisMap::MapType type, bool reversed) {
    GraphAxisMap a = axis(min, max, len + 1, type, reversed);
    a.updateCanvasLen(len);
    return a;
}

TEST(GraphAxisMap, MapsAndRemapsTheReferenceAxes) {
    const GraphAxisMap y = axis(-20, 20, 250, GraphAxisMap::Linear, true);
    EXPECT_DOUBLE_EQ(y.map(20), 0);
    EXPECT_DOUBLE_EQ(y.map(-20), 250);
    EXPECT_DOUBLE_EQ(y.map(0), 125);
    EXPECT_DOUBLE_EQ(y.remap(0), 20);
    EXPECT_DOUBLE_EQ(y.remap(250), -20);

    const GraphAxisMap x = axis(20, 20000, 480, GraphAxisMap::Logarithmic, false);
    EXPECT_NEAR(x.map(20), 0, 1e-9);
    EXPECT_NEAR(x.map(20000), 480, 1e-9);
    EXPECT_NEAR(x.map(std::sqrt(20.0 * 20000.0)), 240, 1e-9);
    EXPECT_NEAR(x.remap(240), std::sqrt(20.0 * 20000.0), 1e-9);
    EXPECT_NEAR(x.remap(x.map(1234.5)), 1234.5, 1e-9);
}

TEST(GraphAxisMap, RefusedUpdatesKeepTheOldValueAndInvalidateTheAxis) {
    GraphAxisMap a = axis(-80, 20, 100, GraphAxisMap::Linear, false);
    ASSERT_FALSE(a.hasInvalidMapSetting());

    EXPECT_FALSE(a.updateAxisRange(30, 20));
    EXPECT_EQ(a.minimum(), -80);
    EXPECT_TRUE(a.hasInvalidMapSetting());
    EXPECT_TRUE(a.sliceAxisRange(10).empty());
    EXPECT_TRUE(a.updateAxisRange(-80, 10));
    EXPECT_FALSE(a.hasInvalidMapSetting());

    EXPECT_FALSE(a.updateCanvasLen(-1));
    EXPECT_EQ(a.canvasLength(), 100);
    EXPECT_TRUE(a.sliceAxisRangeInCanvas(1).empty());
    EXPECT_TRUE(a.updateCanvasLen(100));  // the stored value: accepted, but stays invalid
    EXPECT_TRUE(a.hasInvalidMapSetting());
    EXPECT_TRUE(a.updateCanvasLen(50));
    EXPECT_FALSE(a.hasInvalidMapSetting());

    EXPECT_FALSE(a.updateMapType(GraphAxisMap::Unset, false));
    EXPECT_EQ(a.mapType(), GraphAxisMap::Linear);
    EXPECT_FALSE(a.updateMapType(static_cast<GraphAxisMap::MapType>(-1), false));
    EXPECT_TRUE(a.hasInvalidMapSetting());

    // Non-finite values are no range and no canvas.
    GraphAxisMap b = axis(0, 1, 10, GraphAxisMap::Linear, false);
    EXPECT_FALSE(b.updateAxisRange(NAN, 1));
    EXPECT_FALSE(b.updateAxisRange(0, INFINITY));
    EXPECT_FALSE(b.updateCanvasLen(INFINITY));
    EXPECT_FALSE(b.updateCanvasLen(NAN));

    // A log axis needs positive ends.
    const GraphAxisMap log = axis(0, 20000, 480, GraphAxisMap::Logarithmic, false);
    EXPECT_TRUE(log.hasInvalidMapSetting());
}

TEST(GraphAxisMap, SlicesEvenlyOnTheMultiplesOfTheInterval) {
    const GraphAxisMap a = axis(-80, 20, 250, GraphAxisMap::Linear, true);
    const std::vector<double> ticks = a.sliceAxisRange(10);
    ASSERT_EQ(ticks.size(), 11u);
    EXPECT_EQ(ticks.front(), -80);
    EXPECT_EQ(ticks.back(), 20);

    const GraphAxisMap b = axis(-75, 20, 250, GraphAxisMap::Linear, true);
    ASSERT_FALSE(b.sliceAxisRange(10).empty());
    EXPECT_EQ(b.sliceAxisRange(10).front(), -70);

    // Evenly spaced in value on a log axis too.
    EXPECT_EQ(axis(20, 20000, 480, GraphAxisMap::Logarithmic, false).sliceAxisRange(5000),
              (std::vector<double>{5000, 10000, 15000, 20000}));

    for (double bad : {0.0, -10.0, double(NAN)})
        EXPECT_TRUE(a.sliceAxisRange(bad).empty()) << bad;
    // An interval that would give millions of lines gives none.
    EXPECT_TRUE(a.sliceAxisRange(1e-9).empty());
}

TEST(GraphAxisMap, SlicesDecadesByMantissa) {
    const GraphAxisMap x = axis(20, 20000, 480, GraphAxisMap::Logarithmic, false);
    EXPECT_EQ(x.logSliceAxisRange({1}), (std::vector<double>{100, 1000, 10000}));
    EXPECT_EQ(x.logSliceAxisRange({5, 2, 1}),
              (std::vector<double>{20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000}));
    // The first value can lie below the minimum: it starts at the minimum's own mantissa.
    EXPECT_EQ(axis(25, 100, 100, GraphAxisMap::Logarithmic, false).logSliceAxisRange({2}),
              (std::vector<double>{20}));
    EXPECT_TRUE(x.logSliceAxisRange({}).empty());
}

TEST(GraphAxisMap, SlicesTheCanvasIntoWholePixels) {
    EXPECT_EQ(axis(0, 100, 100.5, GraphAxisMap::Linear, false).sliceAxisRangeInCanvas(1).size(), 101u);
    // A zero-width canvas has one column, at the minimum (not 0/0). A new map already holds
    // length 0, so 0 counts only once another length was set.
    GraphAxisMap zero = axis(-80, 20, 10, GraphAxisMap::Linear, false);
    zero.updateCanvasLen(0);
    const std::vector<double> one = zero.sliceAxisRangeInCanvas(1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], -80);
    EXPECT_TRUE(axis(0, 100, 100, GraphAxisMap::Linear, false).sliceAxisRangeInCanvas(0.5).empty());
    EXPECT_TRUE(GraphAxisMap().sliceAxisRangeInCanvas(1).empty());
    EXPECT_TRUE(axis(-80, 20, 0, GraphAxisMap::Linear, false).sliceAxisRangeInCanvas(1).empty());
}

// Ranges that leave no usable coefficient place every value at the start of the axis and
// every coordinate at the minimum, so nothing non-finite reaches a canvas.
TEST(GraphAxisMap, DegenerateAxesStayFinite) {
    struct Row {
        const char* name;
        GraphAxisMap axis;
        double start;
    };
    const Row rows[] = {
        {"equal linear ends", axis(5, 5, 250, GraphAxisMap::Linear, false), 0},
        {"equal linear ends, reversed", axis(5, 5, 250, GraphAxisMap::Linear, true), 250},
        {"equal log ends", axis(100, 100, 480, GraphAxisMap::Logarithmic, false), 0},
        {"zero-width log canvas", setAxis(20, 20000, 0, GraphAxisMap::Logarithmic, false), 0},
        {"zero-height reversed canvas", setAxis(-20, 20, 0, GraphAxisMap::Linear, true), 0},
    };
    for (const Row& r : rows) {
        for (double v : {-1e300, -5.0, 0.0, 5.0, 100.0, 1e300, double(INFINITY), double(-INFINITY)}) {
            const double p = r.axis.map(v);
            EXPECT_TRUE(std::isfinite(p)) << r.name << " map " << v;
            EXPECT_EQ(p, r.start) << r.name << " map " << v;
        }
        EXPECT_EQ(r.axis.remap(17), r.axis.minimum()) << r.name;
    }
    // Zero and negative values on a log axis sit at its start; reversal still applies.
    const GraphAxisMap log = axis(20, 20000, 480, GraphAxisMap::Logarithmic, true);
    EXPECT_EQ(log.map(0), 480);
    EXPECT_EQ(log.map(-3), 480);
    // Values far off the axis stay finite.
    const GraphAxisMap y = axis(-20, 20, 250, GraphAxisMap::Linear, true);
    EXPECT_TRUE(std::isfinite(y.map(1e308)));
    EXPECT_TRUE(std::isfinite(y.map(-INFINITY)));
    EXPECT_TRUE(std::isfinite(axis(20, 20000, 480, GraphAxisMap::Logarithmic, false).remap(1e9)));
    // A map without a type maps to 0.
    EXPECT_EQ(GraphAxisMap().map(3), 0);
    EXPECT_EQ(GraphAxisMap().remap(3), 0);
}

}  // namespace
