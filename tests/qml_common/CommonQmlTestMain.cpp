/*
 * Runs the qml_common Quick Test cases, with CommonQuickTestSetup preparing each engine.
 */
#include <QtQuickTest>

#include "CommonTestWorld.h"

QUICK_TEST_MAIN_WITH_SETUP(qml_common, CommonQuickTestSetup)
