/*
 * Makes the toolkit's C++ classes available to QML documents as one module. Resources are
 * initialised first, then the helper objects are registered as singletons and the remaining
 * classes as types that documents create themselves.
 */
#include "framework/quicktoolkit/QuickToolkit.h"

#include "framework/quicktoolkit/PackedRealArray.h"
#include "framework/quicktoolkit/PackedRealArrayProvider.h"
#include "framework/quicktoolkit/QuickApplication.h"
#include "framework/quicktoolkit/QuickConcurrent.h"
#include "framework/quicktoolkit/QuickPath.h"
#include "framework/quicktoolkit/QuickPathProvider.h"
#include "framework/quicktoolkit/QuickProcess.h"
#include "framework/quicktoolkit/QuickWindowProperties.h"

#include <QtQml/qqml.h>

#include <memory>

// Resources of a static library are initialised by name, outside any namespace.
static void initQuickToolkitResources() {
    // Without this reference the linker may leave the resource data out of the program, as nothing
    // else names it.
    Q_INIT_RESOURCE(quicktoolkit);
}

namespace QuickToolkit {

namespace {

constexpr const char* kUri = "QuickToolkit";

// Each engine gets its own parentless instance, which the engine owns and deletes.
template <class T>
void registerPerEngineSingleton(const char* name) {
    // The factory runs when an engine first uses the singleton, so registering creates no object.
    qmlRegisterSingletonType<T>(kUri, 1, 0, name,
                                [](QQmlEngine*, QJSEngine*) -> QObject* { return std::make_unique<T>().release(); });
}

}  // namespace

void registerTypesInQml() {
    initQuickToolkitResources();
    registerPerEngineSingleton<QuickConcurrent>("QuickConcurrent");
    registerPerEngineSingleton<PackedRealArrayProvider>("NewPackedRealArray");
    // QuickPath is not registered as a creatable type here; documents ask this object for paths
    // instead.
    registerPerEngineSingleton<QuickPathProvider>("NewPath");
    registerPerEngineSingleton<QuickApplication>("QuickApplication");
    // QML creates these types itself, so each must keep a constructor that can be called without
    // arguments.
    qmlRegisterType<PackedRealArray>(kUri, 1, 0, "PackedRealArray");
    qmlRegisterType<QuickProcess>(kUri, 1, 0, "QuickProcess");
    qmlRegisterType<QuickWindowProperties>(kUri, 1, 0, "QuickWindowProperties");
}

}  // namespace QuickToolkit
