/*
 * Drives a mixer through a firmware update as a state machine: compare versions, put the mixer in
 * update mode, then send each differing area's header, sector data and checksum, and finally ask
 * for a reboot. A worker thread takes event bits from m_events, and each step checks the state,
 * builds the next request and passes it to send(). Responses arrive in onReceived(), which only
 * checks them and raises the bit for the following step. Call initialize() first, then
 * setSession(), setVersion() and, once the state is WaitForAction, startUpdating(). Entering
 * update mode and rebooting both end in WaitForReboot, where a new session can be attached. Where
 * locks nest, the order is m_loopLock, m_sessionLock, m_stateLock.
 */
#include "firmware/FirmwareUpdater.h"

#include "firmware/FirmwareUpdaterAPI.h"
#include "mixer/protocol/TK46Message.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <new>
#include <set>

namespace FIRMWAREUPDATE {

using namespace TK46;

namespace {

// send() returns this when nothing could be sent. Its callers take a result of zero or more as
// sent, so the cast value has to be negative.
constexpr int32_t kSendFailure = static_cast<int32_t>(FirmwareUpdater::kFailure);

// The cast to unsigned char matters: std::toupper is undefined for negative values, which a plain
// char above 127 can have.
std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "V<major>.<minor>[.more]": an optional V, then at least two parts of digits; numbers are
// kept modulo 256, as the mixer keeps them in a byte each.
bool parseVersion(const std::string& text, uint8_t& major, uint8_t& minor)
{
    // "V1.05" and "1.5.2" both give 1 and 5, since leading zeros and whatever follows the second
    // part do not count. "12" fails for want of a dot, and "1." for an empty second part. "1.256"
    // gives 1 and 0.
    size_t at = !text.empty() && text[0] == 'V' ? 1 : 0;
    uint8_t parts[2] = {0, 0};
    for (int part = 0; part < 2; ++part) {
        const size_t end = text.find('.', at);
        if (part == 0 && end == std::string::npos) return false;
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (stop == at) return false;
        unsigned value = 0;
        for (size_t i = at; i < stop; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            value = (value * 10 + unsigned(text[i] - '0')) % 256;
        }
        parts[part] = static_cast<uint8_t>(value);
        at = stop + 1;
    }
    major = parts[0];
    minor = parts[1];
    return true;
}

// Relies on the order of the eUpdaterState values: a state placed between these two gets a
// transfer timeout and a progress figure. WaitForReboot is included, so a mixer that does not come
// back in time ends in TimeoutError.
bool isTransferState(eUpdaterState s)
{
    return s >= WaitForUpdateModeTransition && s <= WaitForReboot;
}

} // namespace

FirmwareUpdater::FirmwareUpdater(UpdaterTimings timings) : m_timings(timings) {}

FirmwareUpdater::~FirmwareUpdater()
{
    // Needed after a failed initialize() too: the worker is running by then, and destroying a
    // joinable std::thread terminates the program.
    if (state() != Finalized) finalize();
}

uint32_t FirmwareUpdater::initialize(std::unique_ptr<unsigned[]> buffer, unsigned size, bool resume)
{
    return initializeGeneric(resume, [&] { return m_file.load(buffer, size); });
}

uint32_t FirmwareUpdater::initialize(const std::string& path, bool resume)
{
    return initializeGeneric(resume, [&] { return m_file.load(path); });
}

// The worker starts before the file is loaded and keeps running when loading fails. The state then
// stays Uninitialized, but a second call is refused because the worker is joinable, so the object
// can only be finalized after that.
uint32_t FirmwareUpdater::initializeGeneric(bool resume, const std::function<bool()>& loader)
{
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (m_state != Uninitialized || m_worker.joinable()) return kFailure;
    }
    m_worker = std::thread([this] { run(); });
    const bool loaded = loader();
    FirmwareUpdaterAPI::getInstance()->attach(this);
    if (!loaded) return kFailure;
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_state = Initialized; // not reported: nothing has happened that a screen shows
    m_resume = resume;
    return 0;
}

// Must not be called from the worker thread, and so not from an observer callback that runs there,
// because it joins that thread. It may be called again, since an already joined worker is skipped.
uint32_t FirmwareUpdater::finalize()
{
    {
        // The worker holds this lock while it handles events, so the quit bit is set either before
        // it checks for events or while it sleeps, and the wake-up below cannot be lost.
        std::lock_guard<std::mutex> loop(m_loopLock);
        m_events.fetch_or(kQuit);
    }
    m_wake.notify_all();
    // Joined with no lock held: a step still running may need m_sessionLock and m_stateLock to
    // finish.
    if (m_worker.joinable()) m_worker.join();
    FirmwareUpdaterAPI::getInstance()->detach(this);
    {
        std::lock_guard<std::mutex> session(m_sessionLock);
        if (m_session) m_session->unregisterObserver(this);
        m_session = nullptr;
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_attached = false;
    }
    std::lock_guard<std::mutex> lock(m_stateLock);
    setStateLocked(Finalized, 0);
    return 0;
}

// A session attaches only in Initialized or WaitForReboot. A null session detaches the current one
// and returns to Initialized. The areas still to be sent are kept, so the update can go on over
// the next connection.
uint32_t FirmwareUpdater::setSession(Pexa::Communication::ISession* session)
{
    std::lock_guard<std::mutex> sessionLock(m_sessionLock);
    eUpdaterState current;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        current = m_state;
    }
    auto release = [this] {
        if (m_session) m_session->unregisterObserver(this);
        m_session = nullptr;
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_attached = false;
    };
    if (session != nullptr) {
        if (current != Initialized && current != WaitForReboot) return kFailure;
        // A second session while one is held is refused, and the held one is dropped as well, so
        // the caller has to attach again afterwards.
        if (m_session) {
            release();
            return kFailure;
        }
        {
            std::lock_guard<std::mutex> lock(m_stateLock);
            m_deviceVersions.clear();
        }
        m_session = session;
        session->registerObserver(this);
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_attached = true;
        // A timeout of 0 means no limit: the state stays here until setVersion() is called or the
        // session goes.
        setStateLocked(WaitForVersion, 0);
        return 0;
    }
    if (current < Connected) {
        release();
        return kFailure;
    }
    release();
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_deviceVersions.clear();
    setStateLocked(Initialized, 0);
    raise(kDisconnected);
    return 0;
}

// Takes the versions the mixer reported and selects the areas to send. A null pointer skips the
// selection and keeps the areas chosen earlier, which is how an update can continue after the
// mixer has restarted without a new version list.
uint32_t FirmwareUpdater::setVersion(const Versions* versions)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (m_state != WaitForVersion) return kFailure;
    // Without an attached session the call succeeds but changes nothing.
    if (!m_attached) return 0;
    if (versions != nullptr) {
        m_deviceVersions.clear();
        m_areas.clear();
        m_totalBytes = 0;
        m_bytesDone = 0;
        for (const auto& v : *versions) m_deviceVersions[upper(v.first)] = upper(v.second);

        std::map<std::string, std::string> fileVersions;
        m_file.getVersionInfo(fileVersions);
        std::set<std::string> selected;
        for (const auto& f : fileVersions) {
            const std::string name = upper(f.first);
            const auto reported = m_deviceVersions.find(name);
            // An area the mixer did not report is left out, and names differing only in case are
            // taken once.
            if (reported == m_deviceVersions.end() || selected.count(name)) continue;
            uint8_t fileMajor = 0, fileMinor = 0, mixerMajor = 0, mixerMinor = 0;
            // A version that cannot be parsed on either side counts as different, so the area is
            // sent. The test is for equality, not order: an older version in the file is also
            // sent.
            const bool same = parseVersion(f.second, fileMajor, fileMinor) &&
                              parseVersion(reported->second, mixerMajor, mixerMinor) && fileMajor == mixerMajor &&
                              fileMinor == mixerMinor;
            if (same) continue;
            selected.insert(name);
            m_file.getAreaInformation(name, m_areas);
        }
        // Counts sector bytes rather than image sizes, because spare bytes after the last sector
        // are never sent and would keep progress from reaching 1.
        for (const auto* a : m_areas) m_totalBytes += a->sectorBytes();
    }
    setStateLocked(Connected, 0);
    raise(kConnected);
    return 0;
}

// The target map covers only areas still to be sent: onChecksumVerified() removes each one as it
// completes.
void FirmwareUpdater::getVersions(Versions& current, Versions& target) const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    current = m_deviceVersions;
    target.clear();
    std::string name, version;
    for (const auto* a : m_areas) {
        a->areaName(name);
        if (!m_deviceVersions.count(name)) continue;
        a->version(version);
        target.emplace(name, version);
    }
}

uint32_t FirmwareUpdater::registerObserver(IFirmwareUpdaterObserver* observer)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (observer == nullptr || std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
        return kFailure;
    m_observers.push_back(observer);
    // The new observer learns the current state at once. Observers are called with m_stateLock
    // held, here and elsewhere, so a callback must not call state(), progress() or anything else
    // that takes this lock, or the thread deadlocks.
    observer->onStateChanged(m_state);
    return 0;
}

uint32_t FirmwareUpdater::unregisterObserver(IFirmwareUpdaterObserver* observer)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    const auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it == m_observers.end()) return kFailure;
    m_observers.erase(it);
    return 0;
}

// Success means only that the request was queued. The state leaves WaitForAction when the worker
// sends the message in onStart().
uint32_t FirmwareUpdater::startUpdating()
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (m_state != WaitForAction) return kFailure;
    raise(kStart);
    return 0;
}

bool FirmwareUpdater::isUpdatable() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return !m_areas.empty();
}

double FirmwareUpdater::progress() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return progressLocked();
}

eUpdaterState FirmwareUpdater::state() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_state;
}

// m_bytesDone holds the finished areas and the sector product the current one, which works because
// an area's sectors share one size. With 8192 bytes done, 3 sectors of 4096 and a total of 40960,
// the result is (12288 + 8192) / 40960 = 0.5.
double FirmwareUpdater::progressLocked() const
{
    if (!isTransferState(m_state) || m_totalBytes == 0) return 0.0;
    return double(uint64_t(m_sectorIndex) * m_sectorSize + m_bytesDone) / double(m_totalBytes);
}

// Needs m_stateLock. The timeout is set even when the state stays the same, which restarts the
// wait for each data packet, while observers hear only of real changes.
void FirmwareUpdater::setStateLocked(eUpdaterState state, uint32_t timeout)
{
    m_timeout = timeout;
    if (state == m_state) return;
    m_state = state;
    for (auto* o : m_observers) o->onStateChanged(state);
}

void FirmwareUpdater::failLocked()
{
    setStateLocked(OtherErrors, 0);
}

void FirmwareUpdater::fail()
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    failLocked();
}

// Often called with m_stateLock held, so it must not take m_loopLock: the worker takes those two
// in the opposite order. A notification that falls just before the worker sleeps can therefore be
// missed, which delays the event by one tick at most.
void FirmwareUpdater::raise(uint32_t events)
{
    m_events.fetch_or(events);
    m_wake.notify_all();
}

void FirmwareUpdater::run()
{
    using Clock = std::chrono::steady_clock;
    for (;;) {
        std::unique_lock<std::mutex> loop(m_loopLock);
        const auto due = Clock::now() + std::chrono::milliseconds(m_timings.tick);
        m_wake.wait_until(loop, due, [this] { return m_events.load() != 0; });
        // Takes the pending bits in one step; bits raised while the handlers run wait for the next
        // pass. The same bit raised twice before this point is handled once.
        const uint32_t taken = m_events.exchange(0);
        if (taken & kQuit) return;
        if (taken == 0) {
            // Only a pass without events counts down, so a timeout measures quiet ticks rather
            // than exact time.
            countDown();
            continue;
        }
        if (taken & kDisconnected) onDisconnectedEvent();
        if (taken & kConnected) onConnectedEvent();
        if (taken & kStart) onStart();
        if (taken & kUpdateModeAccepted) onUpdateModeAccepted();
        if (taken & kMetadataAccepted) onMetadataAccepted();
        if (taken & kTargetSectorAccepted) onTargetSectorAccepted();
        // Has to come before kSectorStatus: when the last packet's acknowledgement and the sector
        // status are taken together, onDataAccepted() first moves to the state in which
        // onSectorStatus() acts. In the other order the status would be dropped and the update
        // would time out.
        if (taken & kDataAccepted) onDataAccepted();
        if (taken & kSectorStatus) onSectorStatus();
        if (taken & kSectorProgrammed) onSectorProgrammed();
        if (taken & kChecksumVerified) onChecksumVerified();
    }
}

// With a tick of 100, a timeout of 250 goes to 150, then 50, and expires on the third quiet tick.
void FirmwareUpdater::countDown()
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (m_timeout > m_timings.tick) {
        m_timeout -= m_timings.tick;
        return;
    }
    if (m_timeout == 0) return;
    m_timeout = 0;
    // No answer to the model name request is not an error: the user may still start the update,
    // and onReceived() tolerates a late answer.
    if (m_state == WaitForModelInfo)
        setStateLocked(WaitForAction, 0);
    else if (m_state == Connected || isTransferState(m_state))
        setStateLocked(TimeoutError, 0);
}

// Moves from expected to waiting and sends the message, which it owns from the start and so frees
// if it is not sent. A null message, from a failed allocation, or a missing session counts as a
// failed send. On failure, Error ends the update, while Restore puts back the old state with its
// remaining timeout, so that a transfer state still runs out.
int32_t FirmwareUpdater::send(eUpdaterState expected, eUpdaterState waiting, uint32_t timeout,
                              TK46::TK46Message* message, OnFailure onFailure)
{
    std::unique_ptr<TK46::TK46Message> owned(message);
    // Held across sendMessage() so that setSession() cannot release the session meanwhile.
    // onReceived() takes only m_stateLock, so an answer can be handled while this lock is held.
    std::lock_guard<std::mutex> session(m_sessionLock);
    eUpdaterState previous;
    uint32_t previousTimeout;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        // A response or a detach may have moved the state since the step looked at it.
        if (m_state != expected) return kSendFailure;
        previous = m_state;
        previousTimeout = m_timeout;
        // The waiting state is set before sending because the answer may arrive before
        // sendMessage() returns, and onReceived() would treat it as unexpected in the old state.
        if (m_session && owned) setStateLocked(waiting, timeout);
    }
    const int32_t result = m_session && owned ? m_session->sendMessage(owned.release()) : kSendFailure;
    if (result >= 0) return result;
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (m_state != waiting && m_state != previous) return result; // a response decided already
    if (onFailure == OnFailure::Error)
        failLocked();
    else
        setStateLocked(previous, previousTimeout);
    return result;
}

// Needs m_stateLock, a current area and an index below its sector count, as neither pointer is
// checked. It records the sector's number, against which later responses are compared, and its
// size, which gives the packet offsets.
TK46::TK46Message* FirmwareUpdater::selectSectorLocked(unsigned index)
{
    const UDFFile::AreaInformation* area = m_areas.front();
    const auto* entry = area->sectorInfo(index);
    m_sectorSize = UDFFile::AreaInformation::sectorSize(*entry);
    m_sectorNumber = static_cast<uint16_t>(UDFFile::AreaInformation::sectorNumber(*entry));
    m_packetIndex = 0;
    m_packetAcked = false;
    return new (std::nothrow) TK46SetTargetSectorRequestMessage(m_sectorNumber, m_sectorSize,
                                                                UDFFile::AreaInformation::sectorChecksum(*entry));
}

TK46::TK46Message* FirmwareUpdater::makePacketLocked()
{
    const UDFFile::AreaInformation* area = m_areas.front();
    const uint32_t size = area->packetSize();
    OwnedBytes data(new (std::nothrow) uint8_t[size]);
    if (!data) return nullptr;
    // The loader made sure that sectors tile the image and packets tile the sectors.
    const uint64_t offset = uint64_t(m_sectorIndex) * m_sectorSize + uint64_t(m_packetIndex) * size;
    std::copy_n(area->image() + offset, size, data.get());
    return new (std::nothrow) TK46UpdateDataRequestMessage(static_cast<uint16_t>(m_packetIndex), std::move(data), size);
}

// The header is sent as a copy owned by the message. The vector can throw where the nothrow new
// cannot, so both failures are turned into null, which send() handles.
TK46::TK46Message* FirmwareUpdater::makeMetadataLocked()
{
    const UDFFile::AreaInformation* area = m_areas.front();
    try {
        std::vector<uint8_t> header(area->headerImage(), area->headerImage() + area->headerSize());
        return new (std::nothrow) TK46MetadataRequestMessage(std::move(header));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Asks for the model name, with a separate wait when the updater was initialized to resume. That
// wait applies to one connection only: the flag is cleared once the request is sent.
void FirmwareUpdater::onConnectedEvent()
{
    uint32_t wait;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (m_state != Connected) return;
        wait = m_resume ? m_timings.modelInfoResume : m_timings.modelInfo;
    }
    if (send(Connected, WaitForModelInfo, wait, new (std::nothrow) TK46ModelNameRequestMessage(), OnFailure::Error) >= 0) {
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_resume = false;
    }
}

// Waits in WaitForReboot because the mixer restarts to enter update mode. The update goes on over
// the session attached after that, when an update mode response reaches onUpdateModeAccepted().
void FirmwareUpdater::onStart()
{
    send(WaitForAction, WaitForReboot, m_timings.updateModeTransition, new (std::nothrow) TK46UpdateModeRequestMessage(),
         OnFailure::Error);
}

void FirmwareUpdater::onUpdateModeAccepted()
{
    TK46::TK46Message* message;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (m_state != WaitForAction) return;
        // The mixer restarted in update mode but nothing here differs from it: it cannot
        // leave update mode by this updater's doing, so say so rather than wait.
        if (m_areas.empty()) {
            failLocked();
            return;
        }
        // Progress starts again here because m_areas still holds the whole remaining work.
        m_bytesDone = 0;
        m_sectorIndex = 0;
        message = makeMetadataLocked();
    }
    send(WaitForAction, WaitForMetaDataResponse, m_timings.metadata, message, OnFailure::Restore);
}

void FirmwareUpdater::onMetadataAccepted()
{
    TK46::TK46Message* message;
    eUpdaterState next = WaitForUpdateAreaResponse;
    uint32_t wait = m_timings.setTargetSector;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (m_state != WaitForMetaDataResponse) return;
        const UDFFile::AreaInformation* area = m_areas.front();
        m_sectorIndex = 0;
        m_sectorCount = area->numOfSectors();
        if (m_sectorCount == 0) {
            // Nothing to program: only the area's checksum to confirm.
            next = WaitForVerifyChecksum;
            wait = m_timings.verifyChecksum;
            message = new (std::nothrow) TK46NotifyChecksumRequestMessage(0, area->calculateChecksum());
        } else {
            message = selectSectorLocked(0);
        }
    }
    send(WaitForMetaDataResponse, next, wait, message, OnFailure::Error);
}

// Sends the first packet of the chosen sector. The loader refuses sectors that are not a whole
// number of packets, so the rounding up never adds a partial one: 4096 bytes in packets of 256
// give 16.
void FirmwareUpdater::onTargetSectorAccepted()
{
    TK46::TK46Message* message;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (m_state != WaitForUpdateAreaResponse) return;
        const uint32_t packet = m_areas.front()->packetSize();
        m_packetIndex = 0;
        m_packetAcked = false;
        m_packetsPerSector = (m_sectorSize + packet - 1) / packet;
        message = makePacketLocked();
        if (message == nullptr) {
            // Never send a short or empty packet: the mixer would program it.
            failLocked();
            return;
        }
    }
    send(WaitForUpdateAreaResponse, WaitForUpdateDataResponse, m_timings.updateData, message, OnFailure::Restore);
}

// Sends the next packet, or ends the sector after the last one. Nothing is sent at the end of a
// sector: the mixer's sector status is awaited instead.
void FirmwareUpdater::onDataAccepted()
{
    TK46::TK46Message* message;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (m_state != WaitForUpdateDataResponse || !m_packetAcked) return;
        ++m_packetIndex;
        m_packetAcked = false;
        if (m_packetIndex >= m_packetsPerSector) {
            m_packetIndex = 0;
            // The index now points at the next sector, while m_sectorNumber keeps the one just
            // sent, which onSectorStatus() still has to have programmed.
            ++m_sectorIndex;
            setStateLocked(WaitForTargetAreaStatusResponse, m_timings.targetSectorStatus);
            const double p = progressLocked();
            for (auto* o : m_observers) o->onProgressChanged(p);
            return;
        }
        message = makePacketLocked();
        if (message == nullptr) {
            failLocked();
            return;
        }
    }
    send(WaitForUpdateDataResponse, WaitForUpdateDataResponse, m_timings.updateData, message, OnFailure::Restore);
}

void FirmwareUpdater::onSectorStatus()
{
    uint16_t sector;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (m_state != WaitForTargetAreaStatusResponse) return;
        sector = m_sectorNumber;
    }
    send(WaitForTargetAreaStatusResponse, WaitForUpdatingSector, m_timings.eraseAndProgram,
         new (std::nothrow) TK46EraseAndProgramSectorRequestMessage(sector), OnFailure::Restore);
}

// m_sectorIndex was already advanced when the sector's data ended. With 3 sectors, values 1 and 2
// select the next sector, and 3 leads to the area's checksum.
void FirmwareUpdater::onSectorProgrammed()
{
    TK46::TK46Message* message;
    eUpdaterState next;
    uint32_t wait;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (m_state != WaitForUpdatingSector) return;
        if (m_sectorIndex < m_sectorCount) {
            next = WaitForUpdateAreaResponse;
            wait = m_timings.setTargetSector;
            message = selectSectorLocked(m_sectorIndex);
        } else {
            next = WaitForVerifyChecksum;
            wait = m_timings.verifyChecksum;
            message = new (std::nothrow) TK46NotifyChecksumRequestMessage(0, m_areas.front()->calculateChecksum());
        }
    }
    send(WaitForUpdatingSector, next, wait, message, OnFailure::Restore);
}

void FirmwareUpdater::onChecksumVerified()
{
    TK46::TK46Message* message;
    eUpdaterState next;
    uint32_t wait;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (m_state != WaitForVerifyChecksum) return;
        // The list can be empty here when the last area was removed but the reboot request could
        // not be sent: the state was restored, and a repeated response runs this step again.
        if (m_areas.empty()) {
            failLocked();
            return;
        }
        m_bytesDone += m_areas.front()->sectorBytes();
        // Reset together with the addition above, or the finished area would be counted twice in
        // progressLocked().
        m_sectorIndex = 0;
        const double p = m_totalBytes ? double(m_bytesDone) / double(m_totalBytes) : 0.0;
        for (auto* o : m_observers) o->onProgressChanged(p);
        m_areas.erase(m_areas.begin());
        if (!m_areas.empty()) {
            next = WaitForMetaDataResponse;
            wait = m_timings.metadata;
            message = makeMetadataLocked();
        } else {
            next = WaitForReboot;
            wait = m_timings.reboot;
            message = new (std::nothrow) TK46RebootRequestMessage();
        }
    }
    send(WaitForVerifyChecksum, next, wait, message, OnFailure::Restore);
}

void FirmwareUpdater::onDisconnectedEvent()
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (m_state < Connected) return;
    m_deviceVersions.clear();
    setStateLocked(Initialized, 0);
}

// Only checks the response and raises an event. Sending from here would need m_sessionLock after
// m_stateLock, against the lock order, so that is left to the worker.
int32_t FirmwareUpdater::onReceived(Pexa::Communication::AbstractMessage const& message)
{
    const auto* m = dynamic_cast<const TK46Message*>(&message);
    if (m == nullptr) return 0;
    const uint32_t type = m->messageType();
    if (type < kModelNameResponse || type > kUpdateModeResponse) return 0;
    if (type == kComplexMetadataResponse || type == kEraseSectorResponse || type == kProgramSectorResponse ||
        type == kChecksumRequest)
        return 0;

    std::lock_guard<std::mutex> lock(m_stateLock);
    // Late answers to an earlier connection's requests (the mixer is about to restart), and
    // anything after the update has already failed or ended, change nothing.
    if (m_state == WaitForReboot || m_state == TimeoutError || m_state == OtherErrors || m_state == Finalized)
        return 0;

    // Accepts a response in its waiting state with result 0 (and the echoed sector where
    // there is one); anything else ends the update.
    auto accept = [&](eUpdaterState waiting, uint8_t result, uint32_t event, bool echoOk = true) {
        if (m_state == waiting && result == 0 && echoOk) {
            raise(event);
        } else {
            failLocked();
        }
    };
    switch (type) {
    case kModelNameResponse: {
        // Unlike the other responses, one that cannot be cast ends the update here, as does a
        // different model name.
        const auto* r = message_cast<TK46ModelNameResponseMessage>(*m);
        if (m_state == WaitForModelInfo && r && r->result == 0 && r->modelName == "TK46")
            setStateLocked(WaitForAction, 0);
        else if (m_state == WaitForAction && r && r->result == 0 && r->modelName == "TK46")
            ; // the answer came after the wait for it ran out: nothing is lost
        else
            failLocked();
        break;
    }
    case kSetTargetSectorResponse: {
        const auto* r = message_cast<TK46SetTargetSectorResponseMessage>(*m);
        if (r) accept(WaitForUpdateAreaResponse, r->result, kTargetSectorAccepted, r->sectorNumber == m_sectorNumber);
        break;
    }
    case kGetTargetSectorResponse: {
        const auto* r = message_cast<TK46GetTargetSectorResponseMessage>(*m);
        if (!r) break;
        // The sector number is compared only while a sector is being sent or its status awaited.
        // In other states a good status raises an event that onSectorStatus() ignores.
        const bool aboutCurrentSector =
            m_state == WaitForUpdateDataResponse || m_state == WaitForTargetAreaStatusResponse;
        if (r->result != 0 || (aboutCurrentSector && r->sectorNumber != m_sectorNumber))
            failLocked();
        else
            raise(kSectorStatus);
        break;
    }
    case kUpdateDataResponse: {
        const auto* r = message_cast<TK46UpdateDataResponseMessage>(*m);
        if (!r) break;
        if (r->result != 0) {
            failLocked();
        } else if (m_state == WaitForUpdateDataResponse && r->packetIndex == m_packetIndex) {
            // One acknowledgement must advance one packet only. If packet 5 is acknowledged twice,
            // the second is ignored here, or by the next branch once m_packetIndex is 6.
            if (!m_packetAcked) {
                m_packetAcked = true;
                raise(kDataAccepted);
            }
        } else if (m_state == WaitForUpdateDataResponse && r->packetIndex + 1u == m_packetIndex) {
            // The previous packet's acknowledgement once more: nothing new.
        } else if (m_state == WaitForTargetAreaStatusResponse && r->packetIndex + 1u == m_packetsPerSector) {
            // The last packet's acknowledgement once more.
        } else {
            failLocked();
        }
        break;
    }
    case kMetadataResponse: {
        const auto* r = message_cast<TK46MetadataResponseMessage>(*m);
        if (r) accept(WaitForMetaDataResponse, r->result, kMetadataAccepted);
        break;
    }
    case kEraseAndProgramSectorResponse: {
        const auto* r = message_cast<TK46EraseAndProgramSectorResponseMessage>(*m);
        if (r) accept(WaitForUpdatingSector, r->result, kSectorProgrammed, r->sectorNumber == m_sectorNumber);
        break;
    }
    case kVerifyChecksumResponse: {
        const auto* r = message_cast<TK46VerifyChecksumResponseMessage>(*m);
        if (r) accept(WaitForVerifyChecksum, r->result, kChecksumVerified);
        break;
    }
    case kUpdateModeResponse: {
        const auto* r = message_cast<TK46UpdateModeResponseMessage>(*m);
        if (r) accept(WaitForAction, r->result, kUpdateModeAccepted);
        break;
    }
    default:
        break;
    }
    return 0;
}

} // namespace FIRMWAREUPDATE
