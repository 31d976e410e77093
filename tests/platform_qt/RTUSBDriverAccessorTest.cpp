/*
 * Checks how a driver version stored in system-wide settings is turned into display text. The
 * fixture redirects those settings to a temporary folder, each case stores one value there, and a
 * new accessor then reads it: text gets a "V" in front, anything else shows dashes.
 */
#include "platform_qt/RTUSBDriverAccessor.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Points the system-scope settings at a temporary folder for each case.
class RTUSBDriverAccessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The accessor opens the native format, which is an INI file on Linux.
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir.path());
    }
    // Created anew for each test, so the test without a store starts from an empty folder.
    QTemporaryDir dir;
};

TEST_F(RTUSBDriverAccessorTest, ShowsOnlyATextVersion)
{
    struct Case {
        const char* name;
        std::function<void(QSettings&)> store;
        QString expected;
    };
    const Case cases[] = {
        {"text", [](QSettings& s) { s.setValue("version", QStringLiteral("2.1.5")); }, "V2.1.5"},
        {"empty text", [](QSettings& s) { s.setValue("version", QString("")); }, "V"},
        {"missing key", [](QSettings& s) { s.setValue("other", QStringLiteral("2.1.5")); }, "----"},
        {"byte array", [](QSettings& s) { s.setValue("version", QByteArray("\x01\x02", 2)); }, "----"},
        {"list", [](QSettings& s) { s.setValue("version", QStringList{"2", "1"}); }, "----"},
    };
    for (const Case& c : cases) {
        {
            // The inner scope destroys this object before the accessor is made, which writes
            // pending changes to disk.
            QSettings settings(QSettings::SystemScope, "Ruvaka", "RuvakaTervalindUSBDriver");
            // Cases share one folder; without this, "missing key" would still find the previous
            // case's version.
            settings.clear();
            c.store(settings);
        }
        RTUSBDriverAccessor accessor;
        EXPECT_EQ(c.expected, accessor.version()) << c.name;
    }
}

TEST_F(RTUSBDriverAccessorTest, NoSettingsStoreGivesDashes)
{
    EXPECT_FALSE(RTUSBDriverAccessor::getVersion().isValid());
    EXPECT_EQ(QStringLiteral("----"), RTUSBDriverAccessor().version());
}

} // namespace
