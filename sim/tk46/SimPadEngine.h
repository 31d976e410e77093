#pragma once
// The simulated TK46's sound pads: six samples with their checksums (item 152, the byte sum
// in 31 bits) and statuses (item 151: 0 empty, 2 a sample present). A download sends the pad
// as sample-data frames from piece 0 and returns the sound-pad state to idle; an upload is
// stored, then the mixer saves (state 6) and returns to idle with status and checksum
// updated. Switches make it misbehave.
#include "sim/tk46/SimTK46.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace TK46Sim {

struct SimPadFaults {
    bool silent = false;          // sound-pad state requests go unanswered
    bool wrongHash = false;       // after an upload, a checksum one off
    int foreignPad = -1;          // a piece of this pad goes before each piece of a download
    int dropPiece = -1;           // this piece of every download is never sent
    uint32_t pieceSize = 7168;    // bytes per download piece; small ones make many pieces
    bool stayDownloading = false; // after a download's pieces the state stays at downloading
    uint32_t saveMs = 0;          // how long the mixer reports saving after an upload
    bool dropUpload = false;      // an upload arrives whole but is not kept: saving, then idle with the old pad
};

struct SimPadCounts {
    uint32_t downloads = 0;   // pads sent
    uint32_t uploads = 0;     // pads stored
    uint32_t announced = 0;   // uploads announced
    uint32_t piecesOut = 0;
    uint32_t piecesIn = 0;
};

class SimPadEngine final : public SimSampleEngine {
public:
    static constexpr int kPads = 6;
    static uint32_t checksum(const Bytes& sample);

    void setFaults(const SimPadFaults& faults);
    // A pad's sample. Before the engine is set on the simulator; afterwards, publish it
    // through the simulator with publish().
    void setPad(int pad, Bytes sample);
    Bytes pad(int pad) const;
    SimPadCounts counts() const;
    // Reports the pad's status and checksum as the mixer's own changes.
    void publish(SimTK46& sim, int pad) const;
    // A sound recorded on the mixer's front panel: armed, recording, saving, idle.
    void record(SimTK46& sim, int pad, Bytes sample);

    void onAttached(const SimSampleLink& link) override;
    void onLineReset(const SimSampleLink& link) override;
    bool acceptsStateRequest(uint32_t value) override;
    void onDownloadRequested(uint8_t pad, const SimSampleLink& link) override;
    void onUploadAnnounced(uint8_t pad, const SimSampleLink& link) override;
    void onSampleData(const SimHostFrame& frame, const SimSampleLink& link) override;
    void poll(uint64_t nowMs, const SimSampleLink& link) override;
    uint64_t nextDueMs() const override;

private:
    void finishSave(const SimSampleLink& link);

    mutable std::mutex m_lock;
    SimPadFaults m_faults;
    SimPadCounts m_counts;
    std::array<Bytes, kPads> m_pads;
    int m_uploadPad = -1;
    uint32_t m_uploadTotal = 0;
    Bytes m_upload;
    int m_savingPad = -1;
    uint64_t m_saveDueMs = 0;
    uint64_t m_nowMs = 0;
};

} // namespace TK46Sim
