/*
 * Runs the qml_screens Quick Test cases, with ScreensQuickTestSetup preparing each engine.
 */
#include <QtQuickTest>

#include "ScreensTestWorld.h"

QUICK_TEST_MAIN_WITH_SETUP(qml_screens, ScreensQuickTestSetup)
