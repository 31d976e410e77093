#pragma once
#include <gtest/gtest.h>

#include "framework/interfaces/RQMeterID.h"
#include "framework/interfaces/RQParamID.h"
#include "framework/support/FakeBackend.h"

// A fake world with two devices: "dev-a" with meters (a connected mixer) and "dev-virtual"
// without (like the virtual mixer). Parameter MIC1_LEVEL steps coarsely by 10.
class FrameworkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Backend& b = backend();
        b.reset();
        fake::Device* a = b.addDevice(QStringLiteral("dev-a"));
        fake::Parameter level;
        level.maximum = 100;
        level.initial = 50;
        level.current = 50;
        level.valueScale = 0.5;
        level.unit = QStringLiteral("dB");
        level.coarseSteps = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
        a->parameters[RQParamID::MIC1_LEVEL] = level;
        fake::Parameter name;
        name.isString = true;
        name.text = QStringLiteral("Vocal");
        a->parameters[RQParamID::MIC1_EQ_NAME_STR] = name;
        a->meters[RQMeterID::Input_Ch1] = -120;
        fake::Device* v = b.addDevice(QStringLiteral("dev-virtual"));
        v->hasMeters = false;
        v->parameters[RQParamID::MIC1_LEVEL] = level;
    }

    void TearDown() override {
        // Every facade of a test is gone by now, so every implementation must be too.
        fake::Backend& b = backend();
        EXPECT_EQ(b.parameterImpls.live(), 0);
        EXPECT_EQ(b.meterImpls.live(), 0);
        EXPECT_EQ(b.deviceImpls.live(), 0);
        EXPECT_EQ(b.deviceListImpls.live(), 0);
        EXPECT_EQ(b.systemImpls.live(), 0);
        EXPECT_EQ(b.updaterImpls.live(), 0);
    }

    static fake::Backend& backend() { return fake::Backend::instance(); }
};
