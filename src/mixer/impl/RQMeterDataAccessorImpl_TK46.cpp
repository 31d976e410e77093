/*
 * Turns the latest stored reading of one meter into what a screen draws or prints. current and
 * peak read the device's meter store afresh at each call, and nothing is cached here. Levels are
 * integers in tenths of a dB, with 8191 as a marker that fills a level meter's bar; gain reduction
 * meters are drawn the other way round.
 */
#include "mixer/impl/RQMeterDataAccessorImpl_TK46.h"

#include "mixer/device/TK46AbstractDevice.h"
#include "mixer/impl/MeterCurves.h"
#include "platform/RAssert.h"

#include <QString>

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kMarker = 8191;
constexpr int kLevelWithoutReading = -1270;
// Meters 16, 17, 40, 41, 42, 47 and 48.
constexpr uint64_t kGainReductionMask =
    (1ull << 16) | (1ull << 17) | (1ull << 40) | (1ull << 41) | (1ull << 42) | (1ull << 47) | (1ull << 48);

} // namespace

// The base is built first, so device->id() is read before the move empties device.
RQMeterDataAccessorImpl_TK46::RQMeterDataAccessorImpl_TK46(std::shared_ptr<TK46::TK46AbstractDevice> device,
                                                           RQMeterID::ID meterID)
    : RQMeterDataAccessorAbstractImpl(device ? QString::fromStdString(device->id()) : QString(), meterID),
      m_device(std::move(device))
{
    R_ASSERT(m_device != nullptr, "m_pDevice != nullptr");
}

RQMeterDataAccessorImpl_TK46::~RQMeterDataAccessorImpl_TK46() = default;

bool RQMeterDataAccessorImpl_TK46::isGainReduction(RQMeterID::ID meterID)
{
    // The bound is tested before the shift, since shifting a 64-bit value by 64 or more is
    // undefined; a negative id becomes a huge unsigned number and fails it too.
    uint32_t const n = static_cast<uint32_t>(meterID);
    return n < 49 && (kGainReductionMask & (1ull << n)) != 0;
}

float RQMeterDataAccessorImpl_TK46::curvePosition(float d)
{
    return TK46::MeterCurves::curvePosition(d);
}

QVariant RQMeterDataAccessorImpl_TK46::current(ExpressionType type, int) const
{
    bool const gr = isGainReduction(meterID());
    TK46::MeterReading reading;
    // Stands when the store has no reading: both choices are clamped to a linear position of 0,
    // -127.0 dB at the bottom of the level scale and the marker at 0 dB of gain reduction.
    int level = gr ? kMarker : kLevelWithoutReading;
    if (m_device->meterStore().read({static_cast<uint16_t>(meterID()), 0}, reading)) {
        level = reading.level;
    }
    if (type < RQMeterDataAccessorEnums::Normalized || type > RQMeterDataAccessorEnums::Text) {
        return QVariant();
    }
    float const d = static_cast<float>(level) / 10.0f;
    switch (type) {
    case RQMeterDataAccessorEnums::Normalized:
        if (gr) {
            return QVariant(1.0f - curvePosition(d));
        }
        return QVariant(level == kMarker ? 1.0f : curvePosition(d));
    case RQMeterDataAccessorEnums::LinearNormalizedWithDecibel: {
        // A level of -300 is -30.0 dB, so (-30 + 60) / 60 = 0.5. For gain reduction -150 gives 15
        // / 60 = 0.25.
        float const k = std::max(std::min(d, 0.0f), -60.0f);
        if (gr) {
            return QVariant((0.0f - k) / 60.0f);
        }
        return QVariant(level == kMarker ? 1.0f : (k + 60.0f) / 60.0f);
    }
    case RQMeterDataAccessorEnums::RawData:
        return QVariant(level);
    default: {
        // QString::number ignores the process locale: always a point.
        return QVariant(QString::number(static_cast<double>(d), 'f', 1) + QStringLiteral("dB"));
    }
    }
}

bool RQMeterDataAccessorImpl_TK46::peak(int) const
{
    TK46::MeterReading reading;
    return m_device->meterStore().read({static_cast<uint16_t>(meterID()), 0}, reading) &&
           reading.peakMarker == kMarker;
}

bool RQMeterDataAccessorImpl_TK46::over(int) const
{
    return false;
}

bool RQMeterDataAccessorImpl_TK46::isAvailable(int) const
{
    return !deviceID().isEmpty();
}

int RQMeterDataAccessorImpl_TK46::channelMax() const
{
    return 0;
}
