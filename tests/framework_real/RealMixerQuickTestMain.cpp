/*
 * Runs the QML tests as one program on top of the framework and the mixer's device classes. The
 * setup object first initializes the framework, builds the registry with its registrar and
 * publishes it through ImplRegistry; the engine gets its import path later, once it exists.
 * Cleanup undoes the registry part in reverse.
 */
#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

#include "framework/RQFramework.h"
#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TKDeviceRegistrar.h"
#include "mixer/impl/ImplRegistry.h"

Q_IMPORT_QML_PLUGIN(CommonPlugin)
Q_IMPORT_QML_PLUGIN(TKControllerPlugin)
Q_IMPORT_QML_PLUGIN(TKControllerDragPlugin)
Q_IMPORT_QML_PLUGIN(TKControllerGraphPlugin)

// Registers ruvaka.rqframework over the mixer's own implementations, with a registry that
// holds the virtual mixer only (no discovery, so no mixer is ever found).
class RealMixerQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable() {
        RQFramework::initialize(QCoreApplication::instance(), nullptr, QUrl());
        m_registry = std::make_unique<Pexa::DeviceRegistry>();
        m_registrar = std::make_unique<TKDeviceRegistrar>(
            qGuiApp, nullptr, nullptr, Pexa::DeviceRegistry::RegistryOperations(m_registry.get()));
        ImplRegistry::set(m_registry.get());
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/")); }
    void cleanupTestCase() {
        // ImplRegistry is given a raw pointer, so it is cleared before the registry dies. The
        // registrar goes next, since its registry operations were built on a pointer to that
        // registry.
        ImplRegistry::set(nullptr);
        m_registrar.reset();
        m_registry.reset();
    }

private:
    std::unique_ptr<Pexa::DeviceRegistry> m_registry;
    std::unique_ptr<TKDeviceRegistrar> m_registrar;
};

QUICK_TEST_MAIN_WITH_SETUP(framework_real, RealMixerQuickTestSetup)

#include "RealMixerQuickTestMain.moc"
