/*
 * Hands the framework_qml suite to Qt Quick Test with FrameworkQuickTestSetup as setup object.
 */
#include <QtQuickTest>

#include "framework/quicktest/FrameworkQuickTestSetup.h"

QUICK_TEST_MAIN_WITH_SETUP(framework_qml, FrameworkQuickTestSetup)
