#pragma once
// The simulated TK46's firmware loader: takes an update area by area (metadata, then per
// sector: target, packets, erase and program, then the area checksum), keeps what it
// programmed in a flash model the tests compare byte for byte, and restarts the mixer
// when asked. Frames in, frames out: it sits behind any transport.
#include "sim/tk46/SimTK46.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace TK46Sim {

// Misbehaviour of the loader; everything off by default.
struct SimFlashFaults {
    uint32_t failResponse = 0;  // response type 0x1004..0x100F answered with a non-zero result...
    uint32_t failOnNth = 1;     // ...the n-th time it is sent
    uint32_t silentAfter = 0;   // request type (9, 11, 12, 13, 14, 15, 16, 17, 19, 20) left unanswered;
                                // after 19 or 20 the mixer stays on the bus
    bool noSectorStatus = false;      // no 0x1006 after a sector's last packet
    bool noModelName = false;         // no 0x1004 in update mode (and so no 0x100F)
    bool updateModeFirst = false;     // 0x100F before 0x1004 in update mode
    bool ackUpdateModeRequest = false; // answer type 19 with 0x100F before leaving the bus
    bool duplicateDataAck = false;    // every 0x1007 twice
    bool keepOldVersions = false;     // after the reboot the firmware still reports the old versions
    bool refuseUpdateMode = false;    // the loader will not start: asked for update mode, the mixer
                                      // restarts into its normal firmware
};

struct SimFlashArea {
    std::string name;
    std::string version;
    std::vector<uint32_t> sectors; // sector numbers (low 16 bits)
    bool verified = false;
};

struct SimFlashCounts {
    uint32_t metadata = 0;
    uint32_t setTarget = 0;
    uint32_t packets = 0;
    uint32_t eraseAndProgram = 0;
    uint32_t checksums = 0;
    uint32_t updateModeRequests = 0;
    uint32_t reboots = 0;
    uint32_t allMetadata = 0;      // every header of an update at once
    uint32_t erases = 0;           // erase, then program, as two requests
    uint32_t programs = 0;
    uint32_t refused = 0; // requests answered with a non-zero result by the loader's own checks
};

class SimFlashEngine final : public SimUpdateEngine {
public:
    // packetBase: the index the host gives a sector's first packet (0, or 1 for hosts that
    // count packets from 1).
    explicit SimFlashEngine(uint32_t packetBase = 0);

    void setFaults(const SimFlashFaults& faults);

    SimUpdateAction onUpdateRequest(const SimHostFrame& frame, SimMode mode, const SimSend& send) override;
    void onModelNameRequest(const SimSend& send) override;

    // The bytes programmed into a sector; empty when it never was.
    Bytes sector(uint32_t number) const;
    std::vector<SimFlashArea> areas() const;
    SimFlashCounts counts() const;

private:
    struct Target {
        uint32_t number = 0;
        uint32_t size = 0;
        uint8_t checksum = 0;
        Bytes buffer;
        bool set = false;
        bool erased = false;
    };

    uint8_t result(uint32_t response);
    void metadata(const SimHostFrame& f, const SimSend& send);
    void setTarget(const SimHostFrame& f, const SimSend& send);
    void data(const SimHostFrame& f, const SimSend& send);
    void eraseAndProgram(const SimHostFrame& f, const SimSend& send);
    void allMetadata(const SimHostFrame& f, const SimSend& send);
    void erase(const SimHostFrame& f, const SimSend& send);
    void program(const SimHostFrame& f, const SimSend& send);
    void notifyChecksum(const SimHostFrame& f, const SimSend& send);
    SimUpdateAction reboot();

    mutable std::mutex m_lock;
    const uint32_t m_packetBase;
    SimFlashFaults m_faults;
    std::map<uint32_t, uint32_t> m_sent; // response type -> times sent
    SimFlashCounts m_counts;
    std::map<uint32_t, Bytes> m_flash;
    std::vector<SimFlashArea> m_areas;
    // Of the area being written: its sector table (number -> size, checksum) and packet size.
    std::map<uint32_t, std::pair<uint32_t, uint8_t>> m_table;
    uint32_t m_packetSize = 0;
    Target m_target;
};

} // namespace TK46Sim
