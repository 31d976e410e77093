#pragma once
// One meter of a connected mixer, as the screens poll it: the latest reading from the
// mixer object's meter store as a bar position, a linear position, the raw number or a text.

#include "framework/interfaces/RQMeterDataAccessorAbstractImpl.h"

#include <memory>

namespace TK46 {
class TK46AbstractDevice;
}

class RQMeterDataAccessorImpl_TK46 : public RQMeterDataAccessorAbstractImpl {
public:
    // device must be present.
    RQMeterDataAccessorImpl_TK46(std::shared_ptr<TK46::TK46AbstractDevice> device, RQMeterID::ID meterID);
    ~RQMeterDataAccessorImpl_TK46() override;

    QVariant current(ExpressionType type, int channel) const override;
    bool peak(int channel) const override;
    bool over(int channel) const override;
    bool isAvailable(int channel) const override;
    int channelMax() const override;

    // Meters that read a gain in dB and grow as it falls.
    static bool isGainReduction(RQMeterID::ID meterID);
    // Position of a level in dB on the bar's curve, 0 to 1.
    static float curvePosition(float decibel);

private:
    std::shared_ptr<TK46::TK46AbstractDevice> const m_device;
};
