/*
 * Writes raw readings to a device's meter store and checks how the meter accessor turns them into
 * a bar position, a linear fraction, a raw integer and a text. Raw levels are tenths of a decibel,
 * and the bar position comes from a table of 52 levels between -60 and 0 dB. Gain reduction meters
 * run the other way, so their fractions are inverted.
 */
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/impl/MeterCurves.h"
#include "mixer/impl/RQMeterDataAccessorImpl_TK46.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using Type = RQMeterDataAccessorEnums::ExpressionType;
constexpr auto LevelMeter = static_cast<RQMeterID::ID>(0); // Input_Ch1
constexpr auto GainMeter = static_cast<RQMeterID::ID>(16); // Input_Ch1_GR

class MeterAccessorImplTest : public ::testing::Test {
protected:
    // The store is the common part's, so the virtual mixer serves as a holder here.
    std::shared_ptr<TK46::TK46VirtualDevice> device = std::make_shared<TK46::TK46VirtualDevice>("m", nullptr);
    // Writes channel 0 of the meter. The level is in tenths, so -120 stands for -12.0 dB.
    void reading(RQMeterID::ID meter, int16_t level, int16_t peak = 0)
    {
        device->meterStore().write({static_cast<uint16_t>(meter), 0}, level, peak);
    }
};

TEST_F(MeterAccessorImplTest, CurveHasFiftyTwoAscendingLevels)
{
    auto const& b = TK46::MeterCurves::SEG52_LVL_TABLE;
    EXPECT_EQ(b.front(), -60.0f);
    EXPECT_EQ(b[29], -12.0f);
    EXPECT_EQ(b.back(), 0.0f);
    // Strictly ascending levels are needed to place a reading between two neighbours, since equal
    // ones would leave a gap of zero width.
    for (std::size_t i = 1; i < b.size(); ++i) {
        EXPECT_LT(b[i - 1], b[i]);
    }
}

TEST_F(MeterAccessorImplTest, ReadingsThroughTheCurve)
{
    struct Case {
        char const* what;
        RQMeterID::ID meter;
        std::optional<int16_t> level;
        float normalized;
        float linear;
        int raw;
        char const* text;
    };
    // The table has 51 steps. -12.0 dB is entry 29, giving 29/51, and -12.5 dB lies halfway from
    // entry 28, giving 28.5/51. The linear value is the distance from -60 dB: (60 - 12) / 60 =
    // 0.8, or 0.2 once inverted for gain reduction. Both fractions stop at 0 and 1, while raw
    // value and text are not limited. A missing reading counts as -1270 for a level and 8191 for
    // gain reduction, so either bar rests at 0.
    std::vector<Case> const cases = {
        {"on an entry", LevelMeter, -120, 29.0f / 51.0f, 0.8f, -120, "-12.0dB"},
        {"between entries", LevelMeter, -125, 28.0f / 51.0f + 0.5f / 51.0f, 0.7916667f, -125, "-12.5dB"},
        {"full scale", LevelMeter, 0, 1.0f, 1.0f, 0, "0.0dB"},
        {"above full scale", LevelMeter, 50, 1.0f, 1.0f, 50, "5.0dB"},
        {"bottom", LevelMeter, -600, 0.0f, 0.0f, -600, "-60.0dB"},
        {"below bottom", LevelMeter, -700, 0.0f, 0.0f, -700, "-70.0dB"},
        {"level marker", LevelMeter, 8191, 1.0f, 1.0f, 8191, "819.1dB"},
        {"level without reading", LevelMeter, std::nullopt, 0.0f, 0.0f, -1270, "-127.0dB"},
        {"gain reduction without reading", GainMeter, std::nullopt, 0.0f, 0.0f, 8191, "819.1dB"},
        {"gain reduction at -60 dB", GainMeter, -600, 1.0f, 1.0f, -600, "-60.0dB"},
        {"gain reduction at -12 dB", GainMeter, -120, 1.0f - 29.0f / 51.0f, 0.2f, -120, "-12.0dB"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh device for each case, so that the cases without a reading really find an empty
        // store.
        device = std::make_shared<TK46::TK46VirtualDevice>("m", nullptr);
        if (c.level) {
            reading(c.meter, *c.level);
        }
        RQMeterDataAccessorImpl_TK46 meter(device, c.meter);
        EXPECT_FLOAT_EQ(meter.current(RQMeterDataAccessorEnums::Normalized, 0).toFloat(), c.normalized);
        EXPECT_FLOAT_EQ(meter.current(RQMeterDataAccessorEnums::LinearNormalizedWithDecibel, 0).toFloat(), c.linear);
        QVariant const raw = meter.current(RQMeterDataAccessorEnums::RawData, 0);
        EXPECT_EQ(raw.typeId(), QMetaType::Int);
        EXPECT_EQ(raw.toInt(), c.raw);
        // Asks with 5 instead of 0 and still expects the text of the reading stored for channel 0.
        EXPECT_EQ(meter.current(RQMeterDataAccessorEnums::Text, 5).toString(), QString(c.text));
    }
}

TEST_F(MeterAccessorImplTest, PeakOverAndShape)
{
    // Created before any reading is written, so the checks below also show that the accessor looks
    // into the store at each call and keeps no copy.
    RQMeterDataAccessorImpl_TK46 meter(device, LevelMeter);
    EXPECT_FALSE(meter.peak(0));
    reading(LevelMeter, -100, 8191);
    EXPECT_TRUE(meter.peak(0));
    // Only the exact value 8191 counts as a peak: 8190, one step below, does not.
    reading(LevelMeter, -100, 8190);
    EXPECT_FALSE(meter.peak(0));
    EXPECT_FALSE(meter.over(0));
    EXPECT_EQ(meter.channelMax(), 0);
    // Channel 3 is reported as available even though the highest channel is 0.
    EXPECT_TRUE(meter.isAvailable(3));
    EXPECT_FALSE(meter.current(RQMeterDataAccessorEnums::NumberOfExpressionTypes, 0).isValid());
    EXPECT_FALSE(meter.current(RQMeterDataAccessorEnums::InvalidExpressionType, 0).isValid());
}

TEST_F(MeterAccessorImplTest, GainReductionSetIsExactlyTheSevenGrMeters)
{
    std::vector<int> gr;
    for (int id = 0; id < RQMeterID::NumberOfIDs; ++id) {
        if (RQMeterDataAccessorImpl_TK46::isGainReduction(static_cast<RQMeterID::ID>(id))) {
            gr.push_back(id);
        }
    }
    // The ids are not one continuous range, so a check by limits would not do. They are collected
    // in ascending order, which lets the whole list be compared at once.
    EXPECT_EQ(gr, (std::vector<int>{16, 17, 40, 41, 42, 47, 48}));
}

} // namespace
