#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

// Tells the user interface which version of the USB audio driver is installed. The driver's
// installation stores it in the system-wide settings; this object keeps no state.
class RTUSBDriverAccessor : public QObject {
    Q_OBJECT
public:
    explicit RTUSBDriverAccessor(QObject* parent = nullptr);

    // "V" followed by the stored version, or "----" when none is stored as text. Read anew
    // on every call.
    Q_INVOKABLE QString version() const;

    // The stored value, or an invalid QVariant when there is none.
    static QVariant getVersion();
};
