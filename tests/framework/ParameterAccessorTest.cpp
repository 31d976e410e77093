/*
 * Runs one parameter accessor against the fake device and checks reading and writing in each form,
 * the notification switch and the channel filter. The accessor is bound to MIC1_LEVEL before each
 * test and unbound after it. Changes arrive in two ways, through the accessor's own setters or
 * directly at the device, and the signal counts tell which of them reach QML.
 */
#include <QSignalSpy>

#include "framework/FrameworkFixture.h"
#include "framework/RQParameterAccessor.h"

namespace {

class ParameterAccessorTest : public FrameworkFixture {
protected:
    void SetUp() override {
        // The base comes first because it creates the devices; the accessor binds to one of them
        // right after.
        FrameworkFixture::SetUp();
        accessor.setDeviceID("dev-a");
        accessor.setParamID(RQParamID::MIC1_LEVEL);
    }
    void TearDown() override {
        // The accessor is a member and still exists at this point. Clearing its device releases
        // the implementation, which the base would otherwise count as left over.
        accessor.setDeviceID(QString());
        FrameworkFixture::TearDown();
    }
    // Goes past the accessor straight to the device, as a change made by someone else would.
    void changeFromElsewhere(int index) { backend().device("dev-a")->setIndex(RQParamID::MIC1_LEVEL, index); }

    RQParameterAccessor accessor;
};

TEST_F(ParameterAccessorTest, ForwardsFormsAndDefaultsToIndexInFineMode) {
    EXPECT_TRUE(accessor.available());
    EXPECT_EQ(accessor.current(), QVariant(50));
    // The value is the index times the scale of 0.5, so index 50 reads as 25 and the maximum of
    // 100 as 50.
    EXPECT_EQ(accessor.current(RQParameterAccessor::Text), QVariant("25dB"));
    EXPECT_EQ(accessor.maximum(RQParameterAccessor::Value), QVariant(50.0));
    EXPECT_EQ(accessor.initial(), QVariant(50));

    accessor.setCurrent(73);  // Index, fine: no snapping to the coarse grid
    EXPECT_EQ(accessor.current().toInt(), 73);
    accessor.setCurrent(73, RQParameterAccessor::Index, false);
    EXPECT_EQ(accessor.current().toInt(), 70);
    accessor.setCurrent("12dB", RQParameterAccessor::Text);
    // The text is converted back through the same scale: 12 divided by 0.5 is index 24.
    EXPECT_EQ(accessor.current().toInt(), 24);
    accessor.setCurrent("loud", RQParameterAccessor::Text);  // refused: unchanged
    EXPECT_EQ(accessor.current().toInt(), 24);
    accessor.incDec(-3);
    EXPECT_EQ(accessor.current().toInt(), 21);
    accessor.incDec(2, false);
    // Coarse steps move along the grid of tens, not by a fixed amount: from 21 the first step
    // reaches 30 and the second 40.
    EXPECT_EQ(accessor.current().toInt(), 40);
}

TEST_F(ParameterAccessorTest, NotificationOffSilencesOutsideChangesOnly) {
    QSignalSpy changed(&accessor, &RQParameterAccessor::currentChanged);
    QSignalSpy notificationChanged(&accessor, &RQParameterAccessor::notificationChanged);

    accessor.setNotification(false);
    changeFromElsewhere(10);
    EXPECT_EQ(changed.count(), 0);
    // Rebinding while off does not reconnect; the key setter itself still tells QML.
    accessor.setParamID(RQParamID::MIC1_EQ_NAME_STR);
    accessor.setParamID(RQParamID::MIC1_LEVEL);
    // One signal for each of the two key changes, and none for the change made at the device.
    EXPECT_EQ(changed.count(), 2);
    changeFromElsewhere(11);
    EXPECT_EQ(changed.count(), 2);

    // Switching back on reconnects without a change signal of its own.
    accessor.setNotification(true);
    EXPECT_EQ(changed.count(), 2);
    // Once for switching off and once for switching on; the repeated call below adds nothing.
    EXPECT_EQ(notificationChanged.count(), 2);
    changeFromElsewhere(12);
    EXPECT_EQ(changed.count(), 3);
    accessor.setNotification(true);
    EXPECT_EQ(notificationChanged.count(), 2);
}

TEST_F(ParameterAccessorTest, ChannelFilterPassesOnlyTheAccessorsChannel) {
    RQParameterAccessor other;
    other.setDeviceID("dev-a");
    other.setParamID(RQParamID::MIC1_LEVEL);
    other.setChannel(1);  // the implementation reports every change on channel 0
    QSignalSpy onZero(&accessor, &RQParameterAccessor::currentChanged);
    QSignalSpy onOne(&other, &RQParameterAccessor::currentChanged);

    other.setCurrent(5);
    // The write goes through the accessor on channel 1, but the report names channel 0. Only the
    // accessor on channel 0 signals it, even though it did not make the change.
    EXPECT_EQ(onZero.count(), 1);
    EXPECT_EQ(onOne.count(), 0);
    EXPECT_FALSE(other.available());  // availability is asked per channel
    EXPECT_EQ(accessor.current().toInt(), 5);
}

}  // namespace
