/*
 * Runs a firmware update as a state machine: m_state holds what is awaited, requestCommand() sends
 * a command and arms its wait, and answer() judges the result and picks the next step. Frames
 * enter through notify() on the receive thread and are posted as events, so the steps run on the
 * manager's own thread. Time-outs enter the same answer() as failed results. An area goes through
 * metadata, then for each sector target, packets, status and erase/program, and last the area
 * checksum. States 2 and 3 precede this: waiting for the port, then for the model name and the
 * update-mode announcement.
 */
#include "firmware/legacy/CommandManager.h"

#include "firmware/legacy/LegacyLog.h"
#include "firmware/legacy/PortThreads.h"

#include "platform/transport/PlugInServices.h"
#include "platform/transport/UsbBulkProxy.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimerEvent>

#include <cstring>

namespace FirmUpdate {

namespace {

// Counts repeats after the first attempt: a refused step goes out up to three times before its
// failure is reported.
constexpr int kRetries = 2;

// Stands in for the mixer's answer when a wait runs out, so that answer() handles silence and
// refusal in one place.
Answer failed()
{
    Answer a;
    a.result = kResultFailed;
    return a;
}

// Accepts ASCII digits only, which is what the arithmetic in getVersionNumber() can convert. Empty
// text is refused, so "V1." does not parse.
bool isDigits(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The driver's bulk interface from the plug-in the loader finds; null when there is none.
IUsbBulk* loadBulk(PlugInRef* plugIn)
{
    if (USBBULK::GetPlugInRef_BulkLib(USBBULK::kBulkLibBundlePath, plugIn) != 0 || !*plugIn) {
        *plugIn = nullptr;
        return nullptr;
    }
    // This reference keeps the driver's code loaded while its objects are in use. It is held even
    // when no instance can be made, and the destructor gives it back.
    PLUGIN::PlugInRetain(*plugIn);
    IUnknown* instance = CreateIUnknown(kUsbBulkPlugInType, kUsbBulkFactory);
    if (!instance) return nullptr;
    void* found = nullptr;
    instance->QueryInterface(kUsbBulkPlugInType, &found);
    // The factory's reference may go only after the query, which took its own reference on the
    // interface returned.
    instance->Release();
    return static_cast<IUsbBulk*>(found);
}

} // namespace

CommandManager::CommandManager(QObject* parent) : QObject(parent)
{
    m_bulk = loadBulk(&m_plugIn);
    // Only an interface taken from the plug-in is released in the destructor; one passed in by the
    // caller leaves this false.
    m_ownsBulk = m_bulk != nullptr;
    if (!m_bulk) qCWarning(lcFirmUpdate) << "the USB bulk driver was not found";
    init();
}

CommandManager::CommandManager(IUsbBulk* bulk, const Timings& timings, QObject* parent)
    : QObject(parent), m_bulk(bulk), m_timings(timings)
{
    init();
}

void CommandManager::init()
{
    m_param = std::make_unique<ParameterChange_FirmUpdate>(this);
    m_bulkDump = std::make_unique<BulkDump_FirmUpdate>(this);
    for (QTimer* t : {&m_timer1, &m_timer2, &m_timer3}) t->setSingleShot(true);
    connect(&m_timer1, &QTimer::timeout, this, &CommandManager::slotTimeOut1);
    connect(&m_timer2, &QTimer::timeout, this, &CommandManager::slotTimeOut2);
    connect(&m_timer3, &QTimer::timeout, this, &CommandManager::slotTimeOut3);
    // Shared with the port by reference count, so it is given up with Release() and not deleted.
    m_observer = new UsbBulkPortObserverForUpdater();
    m_observer->set(this);
    m_statusRetries = kRetries;
}

CommandManager::~CommandManager()
{
    stopAllTimers();
    // Must come before the observer is released, because closing the port still uses m_observer.
    releaseDevPort();
    // No port calls the observer any more: its receive thread stops with it.
    m_observer->Release();
    QCoreApplication::removePostedEvents(this, NotifyEvent::kType);
    // The interface goes before the plug-in: its code lives there, and Release() must not run
    // after that code is unloaded.
    if (m_ownsBulk && m_bulk) m_bulk->Release();
    if (m_plugIn) PLUGIN::PlugInRelease(m_plugIn);
}

// ---- update data

bool CommandManager::createUpdateData(const QString& path)
{
    if (!m_file.createData(path, this)) return false;
    // Every area starts out flagged; calc_update_area_and_update_mode() narrows the choice once
    // the mixer has reported its versions.
    for (auto& a : m_file.data()->areas) a->update = true;
    computeProgress();
    return true;
}

bool CommandManager::createUpdateData(const QByteArray& bytes)
{
    if (!m_file.createData(bytes, this)) return false;
    for (auto& a : m_file.data()->areas) a->update = true;
    computeProgress();
    return true;
}

void CommandManager::destroyUpdateData()
{
    m_file.destroyData();
    m_total = 0;
    m_progressTable.clear();
    m_updateMode = false;
}

bool CommandManager::getVersionNumber(const QString& text, int* major, int* minor)
{
    QString t = text.toUpper();
    if (t.startsWith('V')) t.remove(0, 1);
    const QStringList parts = t.split('.');
    // Parts after the second are ignored: "v1.20.3" gives 1 and 20.
    if (parts.size() < 2 || !isDigits(parts[0]) || !isDigits(parts[1])) return false;
    // Long digit runs only matter modulo 256, as the versions are bytes on the mixer.
    auto value = [](const QString& s) {
        int v = 0;
        // Reducing at every digit also keeps the int from overflowing: "300" goes 3, 30, 44.
        for (QChar c : s) v = (v * 10 + (c.unicode() - '0')) % 256;
        return v;
    };
    if (major) *major = value(parts[0]);
    if (minor) *minor = value(parts[1]);
    return true;
}

void CommandManager::calc_update_area_and_update_mode()
{
    UFData* data = m_file.data();
    if (!data) return;
    const QList<QPair<QString, QString>> reported = versions();
    for (auto& a : data->areas) {
        // An area the mixer does not report stays unflagged and is not written. For a reported one
        // the first entry of that name decides, and the name must match in case.
        a->update = false;
        for (const auto& v : reported) {
            if (v.first != a->areaName) continue;
            int ma = 0, mi = 0, fa = 0, fi = 0;
            // Only a version that parses and equals the file's leaves the area alone.
            const bool same = getVersionNumber(v.second, &ma, &mi) && getVersionNumber(a->version, &fa, &fi) &&
                              ma == fa && mi == fi;
            a->update = !same;
            break;
        }
    }
    computeProgress();
}

// Fills m_progressTable with the number of packets due before each area. With areas of 10, 5 and 4
// packets and the second unflagged, the table is 0, 10, 10 and m_total is 14. Must run again
// whenever the update flags change.
void CommandManager::computeProgress()
{
    m_total = 0;
    m_progressTable.clear();
    int flagged = 0;
    if (const UFData* data = m_file.data()) {
        for (const auto& a : data->areas) {
            // Unflagged areas get an entry too, so that the index stays the area number minus 1.
            m_progressTable.push_back(m_total);
            if (!a->update) continue;
            ++flagged;
            for (const auto& s : a->sectors) m_total += static_cast<int>(s->packetCount);
        }
    }
    // With two or more areas, all their headers are sent ahead and the checksum step moves on to
    // the next area; a single area skips both.
    m_updateMode = flagged >= 2;
}

// Returns null for 0, which callers pass when a command concerns no area, and for numbers past the
// end.
UFAreaData* CommandManager::area(int number) const
{
    const UFData* data = m_file.data();
    if (!data || number < 1 || number > static_cast<int>(data->areas.size())) return nullptr;
    return data->areas[static_cast<size_t>(number - 1)].get();
}

int CommandManager::getProressPos() const
{
    return m_area >= 1 && m_area <= static_cast<int>(m_progressTable.size()) ? m_progressTable[size_t(m_area - 1)] : 0;
}

bool CommandManager::isUpdateProg() const
{
    return getValidAreaCounterTop() != 0;
}

// Since areas count from 1, a result of 0 is free to mean that none is flagged.
int CommandManager::getValidAreaCounterTop() const
{
    const UFData* data = m_file.data();
    if (!data) return 0;
    for (size_t n = 0; n < data->areas.size(); ++n)
        if (data->areas[n]->update) return static_cast<int>(n + 1);
    return 0;
}

int CommandManager::getNextValidAreaCounter() const
{
    const UFData* data = m_file.data();
    if (!data) return 0;
    // m_area counts from 1, so used as an index it already points at the area after the current
    // one: 1 starts the search at area 2.
    for (size_t n = static_cast<size_t>(std::max(m_area, 0)); n < data->areas.size(); ++n)
        if (data->areas[n]->update) return static_cast<int>(n + 1);
    return 0;
}

// Translates the sector number stored in the file into the position that requestCommand() and
// m_sector use. When nothing matches, *index is left as it was.
bool CommandManager::getSectorIndexToSectorNo(int areaNumber, int number, int* index) const
{
    const UFAreaData* a = area(areaNumber);
    if (!a) return false;
    for (size_t k = 0; k < a->sectors.size(); ++k) {
        if (a->sectors[k]->number == number) {
            if (index) *index = static_cast<int>(k);
            return true;
        }
    }
    return false;
}

namespace {
// Returns the plain sum modulo 256; the callers do the negation. Passing the previous sum in lets
// one checksum run across several sectors.
uint8_t negatedSum(const QByteArray& bytes, uint8_t sum = 0)
{
    for (char c : bytes) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    return sum;
}
} // namespace

// The checksum brings the sum of all the area's bytes to 0 modulo 256: bytes 0x10 and 0xF8 add up
// to 0x08, so the result is 0xF8.
bool CommandManager::calcAreaCheckSum(int areaNumber, uint8_t* checksum) const
{
    const UFAreaData* a = area(areaNumber);
    if (!a || !checksum) return false;
    uint8_t sum = 0;
    for (const auto& s : a->sectors) sum = negatedSum(s->data, sum);
    *checksum = static_cast<uint8_t>(-sum);
    return true;
}

bool CommandManager::calcSectorCheckSum(int areaNumber, int sector, uint8_t* checksum) const
{
    // The area counts from 1, but the sector is a position counted from 0.
    const UFAreaData* a = area(areaNumber);
    if (!a || !checksum || sector < 0 || sector >= static_cast<int>(a->sectors.size())) return false;
    *checksum = static_cast<uint8_t>(-negatedSum(a->sectors[size_t(sector)]->data));
    return true;
}

int CommandManager::updateType(int areaNumber) const
{
    const UFAreaData* a = area(areaNumber);
    return a && a->areaName.compare(QLatin1String("soundpad"), Qt::CaseInsensitive) == 0 ? 1 : 0;
}

QString CommandManager::modelName() const
{
    // notify() writes this on the receive thread, so the copy is made under the lock.
    QMutexLocker lock(&m_versionsLock);
    return m_modelName;
}

QList<QPair<QString, QString>> CommandManager::versions() const
{
    QMutexLocker lock(&m_versionsLock);
    return m_versions;
}

// ---- port

bool CommandManager::openDevPort()
{
    releaseDevPort();
    if (!m_bulk) return false;
    UBDevInfoList list{0, nullptr};
    if (m_bulk->GetDeviceInfoList(&list) != 0 || !list.records) return false;
    // The records belong to the driver until its next call: pick the index at once.
    int index = -1;
    for (uint32_t i = 0; i < list.count; ++i) {
        if (list.records[i].vendorId == TK46_USB_VENDOR_ID && list.records[i].productId == TK46_USB_PRODUCT_ID) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0 || m_bulk->OpenDevice(static_cast<uint32_t>(index), &m_dev) != 0 || !m_dev) {
        m_dev = nullptr;
        return false;
    }
    uint32_t ports = 0;
    m_dev->GetPortCount(&ports);
    // Takes the first port that opens; ports that refuse are passed over.
    for (uint32_t p = 0; p < ports && !m_port; ++p) {
        IUsbBulkPort* port = nullptr;
        if (m_dev->OpenPort(p, &port) == 0 && port) m_port = port;
    }
    if (!m_port) {
        releaseDevPort();
        return false;
    }
    // One observer takes every event of the port (a port may keep only one) and hands send
    // completions on to the out thread.
    m_out = std::make_unique<OutThread>(m_port, false);
    // Set before the port gets the observer, so that the first send completion already finds the
    // out thread.
    m_observer->setSendObserver(m_out->sendObserver());
    m_port->SetObserver(kUsbBulkPortEventAll, m_observer);
    static const uint8_t versionRequest[] = {0xF0, 0x7D, 0x30, 0x3E, 0x14, 0x00, 0x70, 0x02, 0xF7};
    static_assert(sizeof(versionRequest) == 9, "request frame");
    // These requests go straight to the port, not through requestCommand(), so they arm no wait
    // and leave m_state alone.
    for (int i = 0; i < 3; ++i) {
        uint8_t copy[sizeof(versionRequest)];
        std::memcpy(copy, versionRequest, sizeof(copy));
        m_port->Send(3, sizeof(copy), copy, 0);
    }
    return true;
}

bool CommandManager::searchPort()
{
    releaseDevPort();
    return openDevPort();
}

// The order matters: events are cut off first, then the out thread ends while the port it uses
// still exists, then port and device are released. Calling it with nothing open is harmless, and
// openDevPort() relies on that.
void CommandManager::releaseDevPort()
{
    if (m_port) m_port->SetObserver(0, m_observer);
    m_observer->setSendObserver(nullptr);
    m_out.reset();
    if (m_port) {
        m_port->Release();
        m_port = nullptr;
    }
    if (m_dev) {
        m_dev->Release();
        m_dev = nullptr;
    }
}

bool CommandManager::output(const QByteArray& frame)
{
    // The out thread exists only while a port is open, so without a port this returns false.
    return m_out && m_out->sendSysEx(frame);
}

void CommandManager::notify(int cmd, const uint8_t* frame, int length)
{
    // Parsed here on the receive thread, so the posted event carries its own Answer and does not
    // depend on the frame buffer.
    const Answer a = readAnswer(cmd, frame, length);
    if (a.dropped) return;
    {
        // Stored before the event is posted, so that versions() and modelName() are already
        // current when the step for this answer runs.
        QMutexLocker lock(&m_versionsLock);
        if (cmd == CmdFirmwareVersion && a.result == 0) m_versions = a.versions;
        if (cmd == CmdModelName && a.result == 0) m_modelName = a.modelName;
    }
    QCoreApplication::postEvent(this, new NotifyEvent(cmd, a));
}

// ---- sending

bool CommandManager::requestProcess(int cmd)
{
    return requestCommand(cmd, m_area, m_sector, m_packet);
}

bool CommandManager::requestCommand(int cmd, int areaNumber, int sector, int packet)
{
    m_lastRequest = cmd;
    // Set before sending, because answer() drops results for any command other than the one in
    // m_state. startTask() overwrites it where it waits for something else.
    m_state = cmd;
    emit commandRequest(cmd);
    const UFAreaData* a = area(areaNumber);
    const UFSector* s = a && sector >= 0 && sector < static_cast<int>(a->sectors.size())
                            ? a->sectors[size_t(sector)].get() : nullptr;
    CommandData d;
    int wait = 0;
    switch (cmd) {
    case CmdFirmwareVersion: wait = m_timings.firmwareVersion; break;
    case CmdEnterUpdateMode:
        // This long wait runs beside the port search and the model name polling, so it has a timer
        // of its own.
        m_timer2Cmd = cmd;
        m_timer2.start(m_timings.enterUpdateMode);
        break;
    case CmdModelName: break;
    case CmdMetadata:
        if (a) d.bytes = a->header;
        wait = m_timings.metadata;
        break;
    case CmdAllMetadata:
        if (const UFData* data = m_file.data())
            for (const auto& each : data->areas)
                if (each->update) d.headers.append(each->header);
        wait = m_timings.allMetadata;
        break;
    case CmdSetTargetSector:
        if (s) d.sector = s->number, d.size = s->size, d.checksum = s->checksum;
        wait = m_timings.setTargetSector;
        break;
    case CmdUpdateData:
        if (a && s) {
            // Packets count from 0 here and from 1 on the wire. The last one may be short: with
            // 600 bytes and a packet size of 256, packet 2 starts at 512 and carries 88 bytes.
            d.packet = static_cast<uint16_t>(packet + 1);
            d.bytes = s->data.mid(qsizetype(packet) * a->packetSize, a->packetSize);
        }
        wait = m_timings.updateData;
        break;
    case CmdSectorStatus:
        armTimer1(cmd, m_timings.sectorStatus);
        return true; // nothing to send: the mixer reports by itself
    case CmdEraseAndProgram:
    case CmdErase:
    case CmdProgram:
        if (s) {
            d.sector = s->number;
            // With the default unit of 100 ms, an erase time of 20 and a program time of 10 give
            // 2000 ms, 1000 ms, or 3000 ms for the combined command.
            const int units = cmd == CmdErase ? s->eraseTime : cmd == CmdProgram ? s->programTime
                                                                              : s->eraseTime + s->programTime;
            wait = units * m_timings.timeUnit;
        }
        break;
    case CmdChecksum:
        if (a) calcAreaCheckSum(areaNumber, &d.checksum);
        wait = m_timings.checksum;
        break;
    case CmdReboot: break;
    default: return false;
    }
    // Model name, reboot and enter-update-mode leave wait at 0: the interval timer, m_timer3 and
    // m_timer2 cover them.
    if (wait > 0) armTimer1(cmd, wait);
    // A command whose data is missing is not sent; its time-out then ends the step.
    const bool needsSector = cmd == CmdSetTargetSector || cmd == CmdUpdateData || cmd == CmdEraseAndProgram ||
                             cmd == CmdErase || cmd == CmdProgram;
    if ((needsSector && !s) || ((cmd == CmdMetadata || cmd == CmdChecksum) && !a)) return false;
    const bool sent = cmd == CmdMetadata || cmd == CmdUpdateData || cmd == CmdAllMetadata
                          ? m_bulkDump->convertToSysEx(cmd, d)
                          : m_param->convertToSysEx(cmd, d);
    if (!sent) qCWarning(lcFirmUpdate) << "command" << cmd << "not sent";
    return sent;
}

// There is one answer wait at a time: starting the timer again replaces the wait that was running.
void CommandManager::armTimer1(int cmd, int ms)
{
    m_timer1Cmd = cmd;
    m_timer1.start(ms);
}

// The first try comes after one full interval. By default tries run at 3, 6, 9, 12 and 15 s, and
// the failure is reported at 18 s.
void CommandManager::requestPortSearch()
{
    stopInterval();
    m_intervalMode = CmdSearchPort;
    m_intervalCount = m_timings.portSearchCount;
    m_intervalId = startTimer(m_timings.portSearchInterval);
}

void CommandManager::startModelNameRequest(int count)
{
    // Port search and model name polling share one interval timer, so starting either ends the
    // other.
    stopInterval();
    m_intervalMode = CmdModelName;
    m_intervalCount = count;
    m_intervalId = startTimer(m_timings.modelNameInterval);
}

void CommandManager::stopInterval()
{
    if (m_intervalId) killTimer(m_intervalId);
    m_intervalId = 0;
    m_intervalMode = 0;
}

void CommandManager::stopAllTimers()
{
    stopInterval();
    m_timer1.stop();
    m_timer2.stop();
    m_timer3.stop();
}

void CommandManager::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_intervalId) return;
    // Copied first, because stopAllTimers() clears m_intervalMode.
    const int mode = m_intervalMode;
    // Checked before counting down, so the last try still gets a whole interval for its answer.
    if (m_intervalCount <= 0) {
        stopAllTimers();
        answer(mode, failed());
        return;
    }
    --m_intervalCount;
    if (mode == CmdSearchPort) {
        if (searchPort()) {
            // Must precede answer(), which may start the model name polling on this same timer;
            // stopping afterwards would kill it.
            stopInterval();
            answer(CmdSearchPort, Answer());
        }
    } else if (mode == CmdModelName) {
        CommandData none;
        // Sent without requestCommand(), which would move m_state away from 3, where this answer
        // is expected.
        m_param->convertToSysEx(CmdModelName, none);
    }
}

void CommandManager::slotTimeOut1()
{
    const int cmd = m_timer1Cmd;
    stopAllTimers();
    answer(cmd, failed());
}

void CommandManager::slotTimeOut2()
{
    stopAllTimers();
    answer(CmdEnterUpdateMode, failed());
}

void CommandManager::slotTimeOut3()
{
    // m_taskMode is still 2 here, so once the port is back only the versions are asked and no
    // update begins.
    m_state = 2;
    requestPortSearch();
}

bool CommandManager::event(QEvent* e)
{
    if (e->type() != NotifyEvent::kType) return QObject::event(e);
    auto* n = static_cast<NotifyEvent*>(e);
    // Only the wait of the command answered ends here; a stray answer stops nothing.
    if (n->command == CmdEnterUpdateMode) {
        if (m_timer2Cmd == n->command) m_timer2.stop();
    } else if (n->command == CmdModelName) {
        if (m_intervalMode == CmdModelName) stopInterval();
    } else if (m_timer1Cmd == n->command && m_timer1.isActive()) {
        m_timer1.stop();
    }
    // Blocks the manager's thread briefly, which spaces the next command from the answer just
    // received.
    if (m_timings.answerDelay > 0) QThread::msleep(static_cast<unsigned long>(m_timings.answerDelay));
    answer(n->command, n->answer);
    return true;
}

// ---- tasks and steps

void CommandManager::startTask(int mode)
{
    switch (mode) {
    case 0:
        m_taskMode = 0;
        if (openDevPort()) {
            done(false, CmdSearchPort);
            requestCommand(CmdFirmwareVersion, 0, 0, 0);
        } else {
            // The client's slot must be connected directly: result is a local read right after the
            // signal, so a queued slot would write too late.
            int result = 0;
            emit commandDone(true, CmdSearchPort, &result);
            emit commandDone(true, CmdSearchPort);
            if (result == 1) startTask(1);
        }
        break;
    case 1:
        m_taskMode = 1;
        m_statusRetries = kRetries;
        // Comes before the request, which starts m_timer2; the other way round that wait would be
        // stopped at once.
        stopAllTimers();
        if (m_port) requestCommand(CmdEnterUpdateMode, 0, 0, 0);
        // Replaces the state just set by requestCommand(): the next thing awaited is the port, not
        // the answer to enter-update-mode.
        m_state = 2;
        requestPortSearch();
        break;
    case 2:
        m_taskMode = 2;
        stopAllTimers();
        requestCommand(CmdReboot, 0, 0, 0);
        // answer() has no step for this state, so a reply to the reboot changes nothing until
        // m_timer3 starts the port search.
        m_state = CmdReboot;
        m_timer3.start(m_timings.rebootDelay);
        break;
    default: break;
    }
}

void CommandManager::done(bool error, int cmd)
{
    emit commandDone(error, cmd);
}

// m_retries is refilled when a step is accepted, so the limit counts failures in a row, time-outs
// included.
void CommandManager::retryStep(int cmd, int packet)
{
    // A refused step is asked again while retries are left; then its failure is reported.
    if (m_retries-- > 0)
        requestCommand(cmd, m_area, m_sector, packet);
    else
        retryHandling(cmd);
}

void CommandManager::retryHandling(int cmd)
{
    // The first signal asks the client whether to go on, the second only informs. Anything but 1
    // leaves the update stopped at this step.
    int result = 0;
    emit commandDone(true, cmd, &result);
    emit commandDone(true, cmd);
    if (result != 1) return;
    if (cmd == CmdChecksum) {
        // The area again from its first sector.
        m_sector = 0;
        m_retries = kRetries;
        // Set back to the packets before this area, as all of its packets will be counted again.
        m_progressPos = getProressPos();
        requestCommand(CmdSetTargetSector, m_area, m_sector, 0);
        return;
    }
    // Depends on the numeric order of the command ids: a new id inside these ranges also restarts
    // the whole update from the port search.
    if (cmd == CmdFirmwareVersion || (cmd >= CmdSearchPort && cmd <= CmdEraseAndProgram) ||
        (cmd >= CmdAllMetadata && cmd <= CmdProgram)) {
        m_statusRetries = kRetries;
        startTask(1);
    }
}

// m_area must already be set. The sector loop then starts from the answer to the metadata.
void CommandManager::sendArea()
{
    m_sector = 0;
    m_retries = kRetries;
    requestCommand(CmdMetadata, m_area, 0, 0);
}

void CommandManager::answer(int cmd, const Answer& a)
{
    const bool ok = isNotifySucces(a.result);
    m_lastResult = a.result;
    const UFAreaData* current = area(m_area);
    switch (m_state) {
    case 2: // the port after a restart
        // Anything but the search result is ignored here, including a late answer or time-out of
        // enter-update-mode.
        if (cmd != CmdSearchPort) return;
        if (!ok) {
            retryHandling(CmdSearchPort);
            return;
        }
        done(false, CmdSearchPort);
        if (m_taskMode == 1) {
            m_state = 3;
            m_waitBits = 0;
            startModelNameRequest(m_timings.modelNameCount);
        } else {
            requestCommand(CmdFirmwareVersion, 0, 0, 0);
        }
        return;
    case 3: // the model name and the update-mode announcement
        if (cmd != CmdModelName && cmd != CmdEnterUpdateMode) return;
        if (!ok) {
            stopAllTimers();
            retryHandling(CmdModelName);
            return;
        }
        // Bit 1 stands for the model name, bit 2 for the announcement. Name first gives 1 and
        // waits on, then 3 goes ahead; announcement first gives 2 and fails.
        m_waitBits |= cmd == CmdModelName ? 1 : 2;
        if (m_waitBits == 3) {
            stopAllTimers();
            requestCommand(CmdFirmwareVersion, 0, 0, 0);
        } else if (m_waitBits == 2) {
            // Update mode announced before the model name: not the conversation expected.
            stopAllTimers();
            retryHandling(CmdModelName);
        }
        return;
    default: break;
    }
    // A late or repeated answer to an earlier command ends here and cannot advance the sequence
    // twice.
    if (cmd != m_state) return;
    switch (cmd) {
    case CmdFirmwareVersion:
        if (!ok) {
            retryHandling(cmd);
            return;
        }
        done(false, cmd);
        // Outside an update, the versions are the last step of the task.
        if (m_taskMode != 1) {
            m_state = 0;
            return;
        }
        m_progressOn = true;
        m_progressPos = 0;
        m_area = getValidAreaCounterTop();
        if (m_area == 0) {
            // Nothing flagged to write: the client started an update it had no reason for.
            m_state = 0;
            done(true, CmdMetadata);
            return;
        }
        if (m_updateMode) {
            requestCommand(CmdAllMetadata, m_area, 0, 0);
        } else {
            sendArea();
        }
        return;
    case CmdAllMetadata:
        if (!ok) {
            retryHandling(cmd);
            return;
        }
        done(false, cmd);
        sendArea();
        return;
    case CmdMetadata:
        if (!ok) {
            retryHandling(cmd);
            return;
        }
        done(false, cmd);
        m_sector = 0;
        m_retries = kRetries;
        requestCommand(CmdSetTargetSector, m_area, m_sector, 0);
        return;
    case CmdSetTargetSector:
        if (!ok) {
            retryStep(cmd, 0);
            return;
        }
        m_retries = kRetries;
        m_packet = 0;
        m_sectorCount = current ? static_cast<int>(current->sectors.size()) : 0;
        done(false, cmd);
        // Read anew for each sector, since sectors may differ in packet count.
        m_packetsPerSector = current && m_sector < m_sectorCount
                                 ? static_cast<int>(current->sectors[size_t(m_sector)]->packetCount) : 0;
        requestCommand(CmdUpdateData, m_area, m_sector, m_packet);
        return;
    case CmdUpdateData:
        // The mixer echoes the packet number: an answer to another packet is no success.
        if (!ok || a.packet != m_packet + 1) {
            // m_packet counts from 0 and the echo from 1: packet 4 passes only with an echo of 5,
            // otherwise packet 4 is sent again.
            retryStep(cmd, m_packet);
            return;
        }
        emit updateDataTransmitted(m_area, m_sector, m_packet);
        done(false, cmd);
        if (m_progressOn && m_progressPos < m_total) emit progressValueChanged(++m_progressPos);
        m_retries = kRetries;
        if (++m_packet < m_packetsPerSector) {
            requestCommand(cmd, m_area, m_sector, m_packet);
        } else {
            requestCommand(CmdSectorStatus, m_area, m_sector, 0);
        }
        return;
    case CmdSectorStatus:
        if (!ok) {
            // The packets of this sector were already counted, so progress stands still while they
            // are resent and resumes at the next good status.
            m_progressOn = false;
            // A bad status resends the whole sector from its target. This budget is not refilled
            // per sector: it covers the run since startTask(1).
            if (m_statusRetries-- > 0) {
                m_retries = kRetries;
                requestCommand(CmdSetTargetSector, m_area, m_sector, 0);
            } else {
                retryHandling(cmd);
            }
            return;
        }
        done(false, cmd);
        m_progressOn = true;
        m_retries = kRetries;
        requestCommand(updateType(m_area) == 1 ? CmdErase : CmdEraseAndProgram, m_area, m_sector, 0);
        return;
    case CmdErase:
        if (!ok) {
            retryStep(cmd, 0);
            return;
        }
        done(false, cmd);
        m_retries = kRetries;
        requestCommand(CmdProgram, m_area, m_sector, 0);
        return;
    case CmdEraseAndProgram:
    case CmdProgram:
        if (!ok) {
            retryStep(cmd, 0);
            return;
        }
        done(false, cmd);
        m_retries = kRetries;
        if (++m_sector < m_sectorCount)
            requestCommand(CmdSetTargetSector, m_area, m_sector, 0);
        else
            requestCommand(CmdChecksum, m_area, 0, 0);
        return;
    case CmdChecksum:
        if (!ok) {
            // A wrong checksum is not retried silently; the client decides whether the whole area
            // is written again.
            retryHandling(cmd);
            return;
        }
        if (m_updateMode) {
            const int next = getNextValidAreaCounter();
            if (next != 0) {
                m_area = next;
                m_progressPos = getProressPos();
                sendArea();
                return;
            }
        }
        // Cleared before the signal, so that a task the client starts from its slot keeps the
        // state it sets.
        m_state = 0;
        done(false, cmd);
        return;
    default: return;
    }
}

} // namespace FirmUpdate
