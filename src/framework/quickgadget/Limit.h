#pragma once
#include <QMetaType>
#include <QObject>

namespace QuickGadget {

// A bound that may be switched off.
struct Limit {
    Q_GADGET
    Q_PROPERTY(double value MEMBER value)
    Q_PROPERTY(bool enabled MEMBER enabled)

public:
    double value = 0.0;
    bool enabled = false;
};

}  // namespace QuickGadget

Q_DECLARE_METATYPE(QuickGadget::Limit)
