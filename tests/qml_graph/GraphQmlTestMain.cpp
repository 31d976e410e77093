/*
 * Runs the qml_graph Quick Test cases, with GraphQuickTestSetup preparing each engine.
 */
#include <QtQuickTest>

#include "GraphTestWorld.h"

QUICK_TEST_MAIN_WITH_SETUP(qml_graph, GraphQuickTestSetup)
