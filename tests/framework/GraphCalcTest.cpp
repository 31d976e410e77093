/*
 * Checks the arithmetic behind the compressor and equaliser graphs: label texts, scale lines, the
 * mapping between values and canvas positions, and the points of the drawn curves. Each test sets
 * axis limits and canvas size first and then asks for lines, positions or a path, because these
 * are derived from both. The curve tests turn canvas y back into a level with the calculator's own
 * inverse mapping, so expectations are written in audio units and not in pixels. Further cases
 * feed zero, negative, reversed and infinite values, for which the results must be finite or
 * empty.
 */
#include <gtest/gtest.h>

#include <QJSEngine>
#include <QJSValue>
#include <QPointF>
#include <QSignalSpy>
#include <cmath>

#include "framework/RQCompGraphCalc.h"
#include "framework/RQEQGraphCalc.h"

namespace {

// Keeps the order of the lines, so comparing the result checks both the texts and their sequence.
QStringList labels(const QVariantList& lines) {
    QStringList out;
    for (const QVariant& l : lines)
        out << l.toMap().value(QStringLiteral("label")).toString();
    return out;
}

// An empty list counts as finite, so a test that needs points must check the size as well.
bool finitePoints(const QVariantList& points) {
    for (const QVariant& p : points) {
        const QPointF q = p.toPointF();
        if (!std::isfinite(q.x()) || !std::isfinite(q.y()))
            return false;
    }
    return true;
}

TEST(GraphCalc, Labels) {
    struct Row {
        double value;
        bool minus, plus, prefix;
        const char* text;
    };
    // With a prefix the number is cut to a whole one, not rounded: 1500 gives 1k and 2.5e6 gives
    // 2M. Without a prefix six significant digits remain, so 1234.5678 gives 1234.57. A negative
    // value loses its sign unless minus is set, and zero never gets one. In the last row the count
    // of millions stops at the largest int.
    const Row rows[] = {
        {1500, false, false, true, "1k"},       {0.5, false, false, true, "500m"},
        {2.5, false, false, true, "2.5"},       {-10, false, false, false, "10"},
        {10, true, true, false, "+10"},         {-10, true, true, false, "-10"},
        {0, true, true, true, "0"},             {0, true, true, false, "0"},
        {2.5e6, false, false, true, "2M"},      {3e-6, false, false, true, "3u"},
        {4e-9, false, false, true, "4n"},       {5e-12, false, false, true, "5p"},
        {-20000, true, false, true, "-20k"},    {1234.5678, false, false, false, "1234.57"},
        {1e300, false, false, true, "2147483647M"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(RQGraphCalc::makeLabel(r.value, r.minus, r.plus, r.prefix), QString::fromLatin1(r.text)) << r.value;
}

TEST(GraphCalc, ScaleLinesTakeAnIntervalOrAnArrayOfMantissas) {
    RQEQGraphCalc eq;
    eq.setGraphXMin(20);
    eq.setGraphXMax(20000);
    eq.setGraphYMin(-20);
    eq.setGraphYMax(20);
    eq.setCanvasWidth(480);
    eq.setCanvasHeight(250);

    QJSEngine js;
    QJSValue one = js.newArray(1);
    one.setProperty(0, 1);
    // The array names the leading digits to mark in each decade. Here 0 and 12 are no such digits
    // and are dropped, and the unsorted rest still gives ascending lines. Both ends of the axis,
    // 20 and 20k, get their line.
    QJSValue withStrays = js.evaluate(QStringLiteral("[5, 0, 2, 12, 1]"));
    // A lone 1 marks the powers of ten, and 10 itself lies below the minimum of 20.
    EXPECT_EQ(labels(eq.xScaleLines(QVariant::fromValue(one))), (QStringList{"100", "1k", "10k"}));
    EXPECT_EQ(labels(eq.xScaleLines(QVariant::fromValue(withStrays))),
              (QStringList{"20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k"}));
    const QVariantList y = eq.yScaleLines(10);
    EXPECT_EQ(labels(y), (QStringList{"20", "10", "0", "10", "20"}));
    // Canvas y grows downwards, so the lowest gain sits at the full height of 250 and the highest
    // at 0.
    EXPECT_DOUBLE_EQ(y[0].toMap().value("pos").toDouble(), 250);
    EXPECT_DOUBLE_EQ(y[4].toMap().value("pos").toDouble(), 0);
    // A number held in a string is not taken as an interval and gives no lines.
    EXPECT_TRUE(eq.yScaleLines(QStringLiteral("10")).isEmpty());

    RQCompGraphCalc comp;
    comp.setGraphXMin(-80);
    comp.setGraphXMax(20);
    comp.setCanvasWidth(100);
    // The compressor's labels carry signs, unlike the equaliser's gain labels above, where -20 and
    // 20 read the same.
    EXPECT_EQ(labels(comp.xScaleLines(20.0)), (QStringList{"-80", "-60", "-40", "-20", "0", "+20"}));
}

TEST(GraphCalc, SettersIgnoreEqualValuesAndSignalInOrder) {
    RQCompGraphCalc calc;
    QSignalSpy scale(&calc, &RQGraphCalc::graphScaleChanged);
    QSignalSpy width(&calc, &RQGraphCalc::canvasWidthChanged);
    calc.setCanvasWidth(0);  // equal to the initial length: not passed on
    // Zero is already the minimum, so this is no change either.
    calc.setGraphXMin(0);
    EXPECT_EQ(scale.count(), 0);
    calc.setGraphXMax(20);
    EXPECT_EQ(scale.count(), 1);
    // The x canvas has never been set, so there are no positions yet.
    EXPECT_TRUE(calc.plotXPositions().isEmpty());
    calc.setCanvasWidth(100.5);
    EXPECT_EQ(width.count(), 1);
    // A width of 100.5 has the whole columns 0 to 100, hence 101 positions.
    EXPECT_EQ(calc.plotXPositions().size(), 101);
    calc.setCanvasWidth(-3);  // refused by the map, still announced
    EXPECT_EQ(width.count(), 2);
    EXPECT_TRUE(calc.plotXPositions().isEmpty());
    // Zero is a valid width, unlike a negative one: it leaves a single column at position 0.
    calc.setCanvasWidth(0);
    ASSERT_EQ(calc.plotXPositions().size(), 1);
    EXPECT_EQ(calc.plotXPositions()[0], 0);
    // A minimum above the maximum is refused until put right.
    calc.setGraphXMin(50);
    EXPECT_TRUE(calc.plotXPositions().isEmpty());
    // Putting the minimum right is enough to bring the position back; the width need not be set
    // again.
    calc.setGraphXMin(-80);
    EXPECT_EQ(calc.plotXPositions().size(), 1);
}

// The axes span 100 units on a canvas of 100, so column n stands for the input level n - 80.
// Column 50 is -30 and column 80 is 0.
class CompGraph : public ::testing::Test {
protected:
    void SetUp() override {
        calc.setGraphXMin(-80);
        calc.setGraphXMax(20);
        calc.setGraphYMin(-80);
        calc.setGraphYMax(20);
        calc.setCanvasWidth(100);
        calc.setCanvasHeight(100);
    }
    // Builds the path anew on each call, so it reflects the parameters set just before. The column
    // must lie within the path, here 0 to 100.
    double outputAt(int column) {
        const QVariantList path = calc.generateGraphPath();
        return calc.outputFromCanvasY(path.at(column).toPointF().y());
    }
    RQCompGraphCalc calc;
};

TEST_F(CompGraph, DrawsOnePointPerColumnFromTheStoredParameters) {
    EXPECT_TRUE(calc.setCompParam(RQCompGraphCalc::Threshold, -20));
    EXPECT_TRUE(calc.setCompParam(RQCompGraphCalc::Ratio, 0.75));
    const QVariantList path = calc.generateGraphPath();
    ASSERT_EQ(path.size(), 101);
    EXPECT_DOUBLE_EQ(path[0].toPointF().x(), 0);
    EXPECT_DOUBLE_EQ(path[100].toPointF().x(), 100);
    EXPECT_NEAR(outputAt(50), -30, 1e-9);  // input -30
    // The input is 20 above the threshold of -20. A ratio of 0.75 takes away three quarters of
    // that, which leaves 5 above it, or -15.
    EXPECT_NEAR(outputAt(80), -15, 1e-9);  // input 0

    // Ratio above 1 is kept as given but drawn as a flat line.
    EXPECT_TRUE(calc.setCompParam(RQCompGraphCalc::Ratio, 1.5));
    EXPECT_EQ(calc.compParam(RQCompGraphCalc::Ratio), 1.5);
    // The input is 10, 30 above the threshold. Used unlimited, 1.5 would turn the curve downwards
    // to -35; the drawn line stays at the threshold.
    EXPECT_NEAR(outputAt(90), -20, 1e-9);

    // An output gain at the bottom of its table shifts the whole curve off the canvas.
    EXPECT_TRUE(calc.setCompParam(RQCompGraphCalc::Gain, -1000));
    // The inverse mapping is not limited to the canvas, so the gain can be read back in full: -30
    // - 1000.
    EXPECT_NEAR(outputAt(50), -1030, 1e-9);  // input -30, below the threshold
    EXPECT_TRUE(finitePoints(calc.generateGraphPath()));

    // A number outside the parameter types is refused, whereas minus infinity for a known type is
    // accepted and must still give drawable points.
    EXPECT_FALSE(calc.setCompParam(static_cast<RQCompGraphCalc::ParamType>(4), 1));
    EXPECT_TRUE(calc.setCompParam(RQCompGraphCalc::Gain, -INFINITY));
    EXPECT_TRUE(finitePoints(calc.generateGraphPath()));
}

class EqGraph : public ::testing::Test {
protected:
    void SetUp() override {
        calc.setGraphXMin(20);
        calc.setGraphXMax(20000);
        calc.setGraphYMin(-20);
        calc.setGraphYMax(20);
        calc.setCanvasWidth(480);
        calc.setCanvasHeight(250);
        calc.setMusicalType(RQEQGraphCalc::Precise);
    }
    RQEQGraphCalc calc;
};

TEST_F(EqGraph, PlacesTheSummedCurveOnThePixelColumns) {
    calc.setBandOnOff(RQEQGraphCalc::Band5, true);
    calc.setBandFilterType(RQEQGraphCalc::Band5, RQEQGraphCalc::HPF_12dBSlope);
    calc.setBandFilterParam(RQEQGraphCalc::Band5, RQEQGraphCalc::F, 100);
    const QVariantList path = calc.generateGraphPath(RQEQGraphCalc::BandAll);
    ASSERT_EQ(path.size(), 481);
    for (int i : {0, 1, 240, 479, 480})
        EXPECT_NEAR(path[i].toPointF().x(), i, 1e-3) << i;
    // The last column is far above the corner frequency, where a high-pass lets the signal through
    // unchanged.
    EXPECT_NEAR(calc.gainFromCanvasY(path[480].toPointF().y()), 0, 1e-3);
    // The corner of the high-pass is its half-power point, about -3.01 dB. The nearest whole
    // column is not exactly at 100 Hz, which the tolerance of 0.1 allows for.
    const int at100 = qRound(calc.canvasXFromFreq(100));
    const QPointF p = path[at100].toPointF();
    EXPECT_NEAR(calc.gainFromCanvasY(p.y()), -3.01, 0.1);  // the column nearest 100 Hz

    // A band outside the known ones gives no path at all, not a flat line.
    EXPECT_TRUE(calc.generateGraphPath(static_cast<RQEQGraphCalc::BandID>(11)).isEmpty());
    EXPECT_TRUE(calc.generateGraphPath(RQEQGraphCalc::InvalidBandID).isEmpty());
    // The band's own curve is the same here; BandAll's flag changes nothing.
    EXPECT_EQ(calc.generateGraphPath(RQEQGraphCalc::Band5), path);
    EXPECT_TRUE(calc.setBandOnOff(RQEQGraphCalc::BandAll, true));
    EXPECT_EQ(calc.generateGraphPath(RQEQGraphCalc::BandAll), path);
}

TEST_F(EqGraph, DegenerateCanvasAndAxesGiveFinitePoints) {
    calc.setBandOnOff(RQEQGraphCalc::Band1, true);
    calc.setBandFilterType(RQEQGraphCalc::Band1, RQEQGraphCalc::BandPass);
    // Puts the band at the very end of the frequency axis together with a negative gain, a corner
    // case for the filter arithmetic.
    calc.setBandFilterParam(RQEQGraphCalc::Band1, RQEQGraphCalc::F, 20000);
    calc.setBandFilterParam(RQEQGraphCalc::Band1, RQEQGraphCalc::G, -1);
    EXPECT_TRUE(finitePoints(calc.generateGraphPath(RQEQGraphCalc::BandAll)));
    calc.setCanvasWidth(0);
    const QVariantList one = calc.generateGraphPath(RQEQGraphCalc::BandAll);
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(finitePoints(one));
    calc.setCanvasHeight(0);
    // The gain axis now has no span and the canvas no height, so a plain division by either would
    // give infinity or NaN.
    calc.setGraphYMax(-20);  // equal ends
    EXPECT_TRUE(finitePoints(calc.generateGraphPath(RQEQGraphCalc::BandAll)));
    // The width is still 0 here, so the inverse mapping has the same problem to avoid on the x
    // axis.
    EXPECT_TRUE(std::isfinite(calc.freqFromCanvasX(100)));
    calc.setCanvasWidth(-10);
    EXPECT_TRUE(calc.generateGraphPath(RQEQGraphCalc::BandAll).isEmpty());
}

}  // namespace
