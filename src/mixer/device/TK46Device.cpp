#include "mixer/device/TK46Device.h"

#include "firmware/FirmwareData.h"
#include "firmware/FirmwareUpdater.h"
#include "firmware/FirmwareUpdaterAPI.h"

#include "mixer/protocol/TK46Message.h"
#include "mixer/protocol/TK46MessageTranslator.h"
#include "platform/RAssert.h"
#include "platform/transport/BulkLibDeviceDiscovery.h"
#include "platform/transport/UsbBulkLibSession.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <exception>
#include <new>
#include <utility>

namespace TK46 {

namespace {

bool isUsbBulk(Pexa::Communication::InterfaceType type)
{
    return type == Pexa::Communication::InterfaceType::UsbBulk;
}

// Messages are made without throwing: some are made on the timer thread, where an exception
// would end the process. Out of memory, the message is skipped; the next keep-alive, retry
// or request asks again.
void send(PexaUsbBulkLib::UsbBulkLibSession& session, TK46Message* message)
{
    if (message != nullptr) {
        session.sendMessage(message);
    }
}

// The updater of this connection, over the update data built into the program. A file that
// cannot be read whole gives it no data, which it reports as damaged.
std::unique_ptr<FIRMWAREUPDATE::FirmwareUpdater> makeFirmwareUpdater()
{
    std::unique_ptr<FIRMWAREUPDATE::FirmwareUpdater> updater(new (std::nothrow) FIRMWAREUPDATE::FirmwareUpdater());
    if (!updater) {
        return nullptr;
    }
    FIRMWAREUPDATE::FirmwareUpdaterAPI* api = FIRMWAREUPDATE::FirmwareUpdaterAPI::getInstance();
    std::unique_ptr<unsigned[]> buffer;
    unsigned size = 0;
    QFile file(QString::fromLatin1(FIRMWAREUPDATE::kBuiltInUpdateFile));
    const qint64 length = file.open(QIODevice::ReadOnly) ? file.size() : 0;
    if (length > 0 && length % 4 == 0 && length <= 0x7FFFFFFC) {
        buffer.reset(new (std::nothrow) unsigned[length / 4]);
        if (buffer && file.read(reinterpret_cast<char*>(buffer.get()), length) == length) {
            size = static_cast<unsigned>(length);
        } else {
            buffer.reset();
        }
    }
    updater->initialize(std::move(buffer), size, api->isUpdateRequested());
    return updater;
}

std::mutex g_sampleTimingsLock;
SampleSyncTimings g_sampleTimings;

} // namespace

void TK46Device::setSampleSyncTimings(SampleSyncTimings const& timings)
{
    std::lock_guard<std::mutex> lock(g_sampleTimingsLock);
    g_sampleTimings = timings;
}

SampleSyncTimings TK46Device::sampleSyncTimings()
{
    std::lock_guard<std::mutex> lock(g_sampleTimingsLock);
    return g_sampleTimings;
}

TK46Device::TK46Device(std::string const& id, PexaUsbBulkLib::UsbBulkLibDeviceInfo const& info,
                       SoundPadIO::SoundDataList* soundData, PexaUsbBulkLib::BulkLibDeviceDiscovery* discovery,
                       QGuiApplication* application)
    : TK46AbstractDevice(id, Pexa::type_id<TK46Device>(), soundData),
      m_discovery(discovery),
      m_meterUpdater(&meterStore()),
      m_synchronizer(&parameterDB()),
      m_context(std::make_unique<QObject>())
{
    R_ASSERT(QCoreApplication::instance() != nullptr,
             "TK46Device::TK46Device: qApp && \"Ensure the QCoreApplication is running.\"");
    R_ASSERT(onGuiThread(), "TK46Device::TK46Device: QThread::currentThread() == qApp->thread() && \"The device "
                            "instance must be constructed in main thread.\"");

    m_context->moveToThread(QCoreApplication::instance()->thread());
    if (application != nullptr) {
        QObject::connect(application, &QGuiApplication::applicationStateChanged, m_context.get(),
                         [this](Qt::ApplicationState state) { onApplicationStateChanged(state); });
    }

    m_session = makeSession(info);
    // Dump request first, then meters on.
    m_synchronizer.setSession(m_session.get());
    if (m_session) {
        m_meterUpdater.setSession(m_session.get());
        send(*m_session, new (std::nothrow) TK46TxMeterDataControlMessage(true, Protocol::kMeterRate));
    }
    // The sample synchroniser and the firmware updater each start a thread, and the first
    // reads every pad sound: they follow on the next turn of the loop, so that the mixer is
    // registered (and the screens hear of it) without waiting for them.
    QMetaObject::invokeMethod(
        m_context.get(), [this, soundData] { startHelpers(soundData); }, Qt::QueuedConnection);
    if (m_session) {
        m_session->registerObserver(this);
    }

    m_timer.schedule(std::chrono::steady_clock::now() + kKeepAlivePeriod, [this](uint64_t) { sendKeepAlive(); },
                     kKeepAlivePeriod);

    requestGetFirmwareVersion();

    if (m_discovery != nullptr) {
        m_discovery->registerObserver(this);
    }
}

TK46Device::~TK46Device()
{
    R_ASSERT(onGuiThread(), "TK46Device::~TK46Device: QThread::currentThread() == qApp->thread() && \"The device "
                            "instance must be destructed in main thread.\"");
    m_state.store(BeingDestroyed);
    if (m_discovery != nullptr) {
        m_discovery->unregisterObserver(this);
    }
    {
        std::lock_guard<std::mutex> lock(m_sessionLock);
        if (m_session) {
            m_session->unregisterObserver(this);
        }
    }
    if (m_firmwareUpdater) {
        m_firmwareUpdater->setSession(nullptr);
        m_firmwareUpdater->finalize();
        m_firmwareUpdater.reset();
    }
    if (m_sampleSynchronizer) {
        m_sampleSynchronizer->setParameterDB(nullptr);
        m_sampleSynchronizer->setSession(nullptr);
        m_sampleSynchronizer->finalize();
        m_sampleSynchronizer.reset();
    }
    // Posted calls and GUI-thread timers of this object die with their receiver.
    m_context.reset();
    // The members go in reverse order: timer, versions, synchroniser, meter updater, session.
}

void TK46Device::startHelpers(SoundPadIO::SoundDataList* soundData)
{
    if (m_helpersStarted || m_state.load() == BeingDestroyed) {
        return;
    }
    m_helpersStarted = true;
    std::unique_ptr<AudioSampleSynchronizer> sampleSynchronizer(
        new (std::nothrow) AudioSampleSynchronizer(soundData, sampleSyncTimings()));
    if (sampleSynchronizer) {
        sampleSynchronizer->initialize();
    }
    std::unique_ptr<FIRMWAREUPDATE::FirmwareUpdater> firmwareUpdater = makeFirmwareUpdater();
    std::lock_guard<std::mutex> lock(m_sessionLock);
    if (sampleSynchronizer) {
        sampleSynchronizer->setSession(m_session.get());
        sampleSynchronizer->setParameterDB(&parameterDB());
    }
    m_sampleSynchronizer = std::move(sampleSynchronizer);
    if (firmwareUpdater && m_session) {
        firmwareUpdater->setSession(m_session.get());
    }
    // The session's worker reads the updater under the versions lock; versions that arrived
    // before it was made are handed over here.
    std::lock_guard<std::mutex> versionsLock(m_versionsLock);
    m_firmwareUpdater = std::move(firmwareUpdater);
    if (m_firmwareUpdater && !m_firmwareVersions.empty()) {
        m_firmwareUpdater->setVersion(&m_firmwareVersions);
    }
}

bool TK46Device::onGuiThread() const
{
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

std::unique_ptr<PexaUsbBulkLib::UsbBulkLibSession>
TK46Device::makeSession(PexaUsbBulkLib::UsbBulkLibDeviceInfo const& info)
{
    std::unique_ptr<TK46MessageTranslator> owned(new (std::nothrow) TK46MessageTranslator());
    if (!owned) {
        return nullptr;
    }
    // A session whose worker thread cannot be started, or whose translator cannot be
    // shared, fails as an allocation does: the object works on without a session.
    try {
        std::shared_ptr<TK46MessageTranslator> translator(std::move(owned));
        return std::unique_ptr<PexaUsbBulkLib::UsbBulkLibSession>(
            new (std::nothrow) PexaUsbBulkLib::UsbBulkLibSession(info, std::move(translator)));
    } catch (std::exception const&) {
        return nullptr;
    }
}

void TK46Device::sendKeepAlive()
{
    std::lock_guard<std::mutex> lock(m_sessionLock);
    if (m_session) {
        send(*m_session, new (std::nothrow) TK46ActiveSenseNotificationMessage(0));
    }
}

void TK46Device::setState(DeviceState const& state)
{
    R_ASSERT(onGuiThread(), "TK46Device::setState: QThread::currentThread() == qApp->thread()");
    if (m_state.load() == state) {
        return;
    }
    m_state.store(state);
    m_observers.each(&ITK46DeviceObserver::onStateChanged, this, state);
}

void TK46Device::changeSession(PexaUsbBulkLib::UsbBulkLibSession* session)
{
    if (session == m_session.get()) {
        return;
    }
    std::unique_ptr<PexaUsbBulkLib::UsbBulkLibSession> previous;
    {
        std::lock_guard<std::mutex> lock(m_sessionLock);
        if (m_session) {
            m_session->unregisterObserver(this);
        }
        if (m_firmwareUpdater) {
            // Let go of the old session first: the updater must never keep one that is about to go.
            m_firmwareUpdater->setSession(nullptr);
            if (session != nullptr) {
                m_firmwareUpdater->setSession(session);
            }
        }
        if (m_sampleSynchronizer) {
            // A lost session takes the database with it; a new one brings it back.
            m_sampleSynchronizer->setSession(session);
            if (session != nullptr) {
                m_sampleSynchronizer->setParameterDB(&parameterDB());
            }
        }
        m_synchronizer.setSession(nullptr);
        m_meterUpdater.setSession(nullptr);
        previous = std::move(m_session);
        m_session.reset(session);
        previous.reset();
        m_synchronizer.setSession(m_session.get());
        if (m_session) {
            m_meterUpdater.setSession(m_session.get());
            send(*m_session, new (std::nothrow) TK46TxMeterDataControlMessage(true, Protocol::kMeterRate));
            m_session->registerObserver(this);
        }
    }
}

void TK46Device::requestGetFirmwareVersion()
{
    // A new chain makes a pending request of an earlier one a no-op.
    requestFirmwareVersion(++m_versionChain);
}

void TK46Device::requestFirmwareVersion(uint32_t chain)
{
    if (chain != m_versionChain || m_state.load() == BeingDestroyed) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_versionsLock);
        if (!m_firmwareVersions.empty()) {
            return;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_sessionLock);
        if (!m_session) {
            return;
        }
        send(*m_session, new (std::nothrow) TK46FirmwareVersionRequestMessage());
    }
    QTimer::singleShot(kVersionRetryMs, m_context.get(), [this, chain] { requestFirmwareVersion(chain); });
}

void TK46Device::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationSuspended) {
        m_suspended = true;
        return;
    }
    if (!m_suspended) {
        return;
    }
    m_suspended = false;
    QTimer::singleShot(kResumeDumpDelayMs, m_context.get(), [this] {
        std::lock_guard<std::mutex> lock(m_sessionLock);
        if (m_session) {
            // Through the synchroniser, so that its dump keeps what is sent after it.
            m_synchronizer.requestDump();
        }
    });
}

void TK46Device::onFound(Pexa::Communication::InterfaceType type, Pexa::Communication::AbstractDeviceInfo const& info)
{
    if (!isUsbBulk(type) || info.getDeviceId() != id()) {
        return;
    }
    auto const* usbInfo = dynamic_cast<PexaUsbBulkLib::UsbBulkLibDeviceInfo const*>(&info);
    if (usbInfo == nullptr) {
        return;
    }
    QMetaObject::invokeMethod(
        m_context.get(), [this, copy = *usbInfo] { markFound(copy); }, Qt::QueuedConnection);
}

void TK46Device::markFound(PexaUsbBulkLib::UsbBulkLibDeviceInfo const& info)
{
    R_ASSERT(onGuiThread(), "TK46Device::markFound: QThread::currentThread() == qApp->thread()");
    if (m_state.load() != Lost) {
        return;
    }
    setState(Connected);
    changeSession(makeSession(info).release());
    // The mixer may have changed its firmware while it was away: ask again.
    {
        std::lock_guard<std::mutex> lock(m_versionsLock);
        m_firmwareVersions.clear();
    }
    requestGetFirmwareVersion();
}

void TK46Device::markLost()
{
    R_ASSERT(onGuiThread(), "TK46Device::markLost: QThread::currentThread() == qApp->thread()");
    if (m_state.load() != Connected) {
        return;
    }
    // The worker stops first: observers of the loss (the registrar copies the image) must see
    // the database as it stays, not with a dump still being recalled into it.
    changeSession(nullptr);
    setState(Lost);
}

void TK46Device::onLost(Pexa::Communication::InterfaceType type, Pexa::Communication::AbstractDeviceInfo const& info)
{
    if (!isUsbBulk(type) || info.getDeviceId() != id()) {
        return;
    }
    QMetaObject::invokeMethod(m_context.get(), [this] { markLost(); }, Qt::QueuedConnection);
}

int32_t TK46Device::onReceived(Pexa::Communication::AbstractMessage const& message)
{
    auto const* tk46 = dynamic_cast<TK46Message const*>(&message);
    if (tk46 == nullptr) {
        return 0;
    }
    auto const* response = message_cast<TK46FirmwareVersionResponseMessage>(*tk46);
    if (response == nullptr) {
        return 0;
    }
    {
        std::lock_guard<std::mutex> lock(m_versionsLock);
        m_firmwareVersions.clear();
        for (auto const& entry : response->versions) {
            m_firmwareVersions[entry.first] = entry.second;
        }
        if (m_firmwareUpdater) {
            m_firmwareUpdater->setVersion(&m_firmwareVersions);
        }
    }
    QMetaObject::invokeMethod(
        m_context.get(),
        [this] {
            if (m_state.load() == BeingDestroyed) {
                return;
            }
            m_observers.each(&ITK46DeviceObserver::onFirmwareVersionChanged, this);
        },
        Qt::QueuedConnection);
    return 0;
}

TK46Device::Versions TK46Device::firmwareVersions() const
{
    std::lock_guard<std::mutex> lock(m_versionsLock);
    return m_firmwareVersions;
}

} // namespace TK46
