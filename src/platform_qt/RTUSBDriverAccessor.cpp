/*
 * Reads the driver version from the system-wide settings and formats it for display, with dashes
 * standing in when no text is stored.
 */
#include "platform_qt/RTUSBDriverAccessor.h"

#include <QSettings>

namespace {
struct SettingsNames {
    QString organisation{QStringLiteral("Ruvaka")};
    QString application{QStringLiteral("RuvakaTervalindUSBDriver")};
    QString key{QStringLiteral("version")};
};

// Built on first use rather than at program start; the language makes that first construction safe
// across threads.
SettingsNames const& names()
{
    static SettingsNames const instance;
    return instance;
}
} // namespace

RTUSBDriverAccessor::RTUSBDriverAccessor(QObject* parent) : QObject(parent) {}

QString RTUSBDriverAccessor::version() const
{
    const QVariant value = getVersion();
    // Only a real string counts: lists and byte arrays would convert, but are not a version.
    if (value.typeId() == QMetaType::QString) {
        return QStringLiteral("V") + value.toString();
    }
    return QStringLiteral("----");
}

QVariant RTUSBDriverAccessor::getVersion()
{
    // SystemScope leaves the user's own settings out of the lookup.
    QSettings settings(QSettings::SystemScope, names().organisation, names().application);
    return settings.value(names().key);
}
