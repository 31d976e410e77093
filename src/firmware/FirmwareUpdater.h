#pragma once
// Brings one connected mixer's firmware up to the update data it was given: compares the
// versions the mixer reports, and when started drives the mixer through update mode, the
// transfer of every area (metadata, then per sector: target, packets, erase and program),
// the area checksums and the reboot. Each connection of the mixer gets a new updater; the
// API singleton carries an update across them.
//
// Threads: the GUI thread constructs, initializes, attaches, starts and finalizes; the
// session's worker calls onReceived and (through the mixer object) setVersion; the
// updater's own worker runs the loop and does every send. Locks, always in this order:
// loop lock (a whole worker pass), session lock (each send, attach and detach), state
// lock (state, time-out, transfer counters, versions, observers).
#include "firmware/IFirmwareUpdaterObserver.h"
#include "firmware/UpdateDataFile.h"
#include "platform/transport/ISession.h"
#include "platform/transport/ISessionObserver.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace TK46 {
class TK46Message;
}

namespace FIRMWAREUPDATE {

// Milliseconds. Tests shorten them; the application uses the defaults.
struct UpdaterTimings {
    uint32_t tick = 100;
    uint32_t modelInfo = 1000;
    uint32_t modelInfoResume = 60000;
    uint32_t metadata = 5000;
    uint32_t setTargetSector = 5000;
    uint32_t updateData = 5000;
    uint32_t targetSectorStatus = 30000;
    uint32_t eraseAndProgram = 60000;
    uint32_t verifyChecksum = 30000;
    uint32_t reboot = 30000;
    // The mixer leaves the bus to restart in update mode; when it never does, give up.
    uint32_t updateModeTransition = 61000;
};

class FirmwareUpdater : public Pexa::Communication::ISessionObserver {
public:
    using Versions = std::unordered_map<std::string, std::string>;
    static constexpr uint32_t kFailure = 0x80000000u;

    explicit FirmwareUpdater(UpdaterTimings timings = UpdaterTimings());
    ~FirmwareUpdater() override;
    FirmwareUpdater(const FirmwareUpdater&) = delete;
    FirmwareUpdater& operator=(const FirmwareUpdater&) = delete;

    // Loads the update data (size in bytes; the file takes the buffer on success) and starts
    // the worker; the API observes this updater from now on. `resume`: an update was asked
    // for on an earlier connection, so the mixer gets longer to answer its first request.
    uint32_t initialize(std::unique_ptr<unsigned[]> buffer, unsigned size, bool resume);
    uint32_t initialize(const std::string& path, bool resume);
    uint32_t finalize();

    // Attaches (non-null) or detaches (null) the mixer's session.
    uint32_t setSession(Pexa::Communication::ISession* session);
    // The mixer's firmware versions (name -> text); chooses the areas to write.
    uint32_t setVersion(const Versions* versions);
    // The mixer's versions, and the file's for every area to write that the mixer reported.
    void getVersions(Versions& current, Versions& target) const;

    uint32_t registerObserver(IFirmwareUpdaterObserver* observer);
    uint32_t unregisterObserver(IFirmwareUpdaterObserver* observer);

    // Only in WaitForAction: asks the mixer to restart in update mode.
    uint32_t startUpdating();
    bool isUpdatable() const;
    double progress() const;
    eUpdaterState state() const;

    int32_t onReceived(Pexa::Communication::AbstractMessage const& message) override;

private:
    enum Event : uint32_t {
        kQuit = 0x1,
        kConnected = 0x4,
        kDisconnected = 0x8,
        kUpdateModeAccepted = 0x10,
        kMetadataAccepted = 0x20,
        kTargetSectorAccepted = 0x40,
        kDataAccepted = 0x80,
        kSectorStatus = 0x100,
        kSectorProgrammed = 0x200,
        kChecksumVerified = 0x400,
        kStart = 0x1000000,
    };
    uint32_t initializeGeneric(bool resume, const std::function<bool()>& loader);
    void run();
    void raise(uint32_t events);
    void countDown();

    // State lock held.
    void setStateLocked(eUpdaterState state, uint32_t timeout);
    double progressLocked() const;
    void failLocked();
    void fail();

    // Worker steps.
    void onConnectedEvent();
    void onStart();
    void onUpdateModeAccepted();
    void onMetadataAccepted();
    void onTargetSectorAccepted();
    void onDataAccepted();
    void onSectorStatus();
    void onSectorProgrammed();
    void onChecksumVerified();
    void onDisconnectedEvent();

    // Enters `waiting` (arming its time-out) and sends the message made by `make` under
    // the session lock. The state is set first so that an answer, however quick, finds it.
    // On failure the previous state and its remaining time-out come back unless the step
    // ends in OtherErrors. Returns the send's result (kFailure without a session).
    enum class OnFailure { Restore, Error };
    int32_t send(eUpdaterState expected, eUpdaterState waiting, uint32_t timeout, TK46::TK46Message* message, OnFailure onFailure);
    TK46::TK46Message* selectSectorLocked(unsigned index);
    TK46::TK46Message* makePacketLocked();
    TK46::TK46Message* makeMetadataLocked();

    const UpdaterTimings m_timings;
    UDFFile::UpdateDataFile m_file;

    std::atomic<uint32_t> m_events{0};
    std::mutex m_loopLock;
    std::condition_variable m_wake;
    std::thread m_worker;

    mutable std::mutex m_sessionLock;
    Pexa::Communication::ISession* m_session = nullptr;

    mutable std::mutex m_stateLock;
    eUpdaterState m_state = Uninitialized;
    uint32_t m_timeout = 0;
    bool m_attached = false; // a session is held; readable under the state lock
    bool m_resume = false;
    std::vector<IFirmwareUpdaterObserver*> m_observers;
    Versions m_deviceVersions;
    std::vector<UDFFile::AreaInformation*> m_areas; // areas still to write, first is current
    uint64_t m_totalBytes = 0;
    uint64_t m_bytesDone = 0;
    unsigned m_sectorIndex = 0;
    unsigned m_sectorCount = 0;
    uint32_t m_sectorSize = 0;
    uint16_t m_sectorNumber = 0; // the sector being written
    unsigned m_packetIndex = 0;
    unsigned m_packetsPerSector = 0;
    bool m_packetAcked = false;
};

} // namespace FIRMWAREUPDATE
