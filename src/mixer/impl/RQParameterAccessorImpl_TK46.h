#pragma once
// One parameter of one mixer object, as the screens see it: read and written through the
// object's parameter database by the row of the attribute table, and converted between the
// stored form and an index, a display text or a value.

#include "framework/interfaces/RQParameterAccessorAbstractImpl.h"
#include "mixer/device/IParameterDBObserver.h"
#include "mixer/device/ParameterKey.h"
#include "mixer/params/RQParamAttr.h"

#include <memory>

namespace TK46 {
class TK46AbstractDevice;
}
namespace Pexa {
class IParameterDB;
}

class RQParameterAccessorImpl_TK46 : public RQParameterAccessorAbstractImpl, private Pexa::IParameterDBObserver {
public:
    // paramID must be below the table's size and device present.
    RQParameterAccessorImpl_TK46(std::shared_ptr<TK46::TK46AbstractDevice> device, RQParamID::ID paramID);
    ~RQParameterAccessorImpl_TK46() override;

    bool isAvailable(int channel) const override;
    int channelMax() const override;
    QVariant current(ExpressionType type, int channel) const override;
    QVariant initial(ExpressionType type, int channel) const override;
    QVariant minimum(ExpressionType type, int channel) const override;
    QVariant maximum(ExpressionType type, int channel) const override;
    void setCurrent(const QVariant& value, ExpressionType type, int channel, bool fineMode) override;
    void incDec(int count, int channel, bool fineMode) override;

private:
    class Notices;

    // Any writer's thread, with the database locked: signals at once on this object's
    // thread, otherwise through a queued call that dies with this object.
    void onParameterChanged(Pexa::ParameterKey const& key, RVariant const& value, void* source) override;

    QVariant convertStored(RVariant const& stored, ExpressionType type) const;
    int storedToIndex(RVariant const& stored) const;
    QString storedToText(RVariant const& stored) const;
    QVariant storedToValue(RVariant const& stored) const;
    RVariant indexToStored(int index, bool fineMode) const;
    RVariant valueToStored(const QVariant& value, uint32_t kind, bool fineMode) const;
    RVariant snap(RVariant const& value, int32_t table) const;
    Pexa::IParameterDB& db() const;

    std::shared_ptr<TK46::TK46AbstractDevice> const m_device;
    RQParamAttr const& m_attr;
    Pexa::ParameterKey const m_key;
    // Set when this object lives on the application's thread: changes from other threads
    // reach it through the shared notices, in order, one event for many.
    Notices* m_notices = nullptr;
};
