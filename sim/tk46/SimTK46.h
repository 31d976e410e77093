#pragma once
// The simulated TK46: answers what the mixer answers, keeps a parameter image, streams
// meters, reports front-panel changes, and can misbehave on request. It has no thread of
// its own: the owner feeds it the host's bytes, calls poll() for what is due on time, and
// gets the mixer's bytes through the sink. All operations may be called from any thread.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "sim/tk46/SimFrameSplitter.h"
#include "sim/tk46/SimImage.h"
#include "sim/tk46/SimSysEx.h"

namespace TK46Sim {

constexpr unsigned kMeterCount = 53;
constexpr uint16_t kSoundpadStateItem = 159;

using SimVersions = std::vector<std::pair<std::string, std::string>>;

// A mixer runs its firmware (normal) or its loader (update), and reports versions per mode.
enum class SimMode { Normal, Update };

struct SimConfig {
    SimVersions versions = {{"MAIN", "V2.00"}, {"BOOT", "V1.00"}, {"SOUNDPAD", "V1.00"}};
    SimVersions updateVersions; // reported in update mode; empty: the same as `versions`
    std::string modelName = "TK46";
    uint32_t meterPeriodMs = 50; // the rate byte's unit is not known; one indication per period
    bool echo = false;           // report the host's own parameter changes back
    bool shortFormReports = false; // report front-panel changes without element index
};

// Misbehaviour on the line to the host. Counters count the mixer's outgoing frames (dumps
// for the checksum fault) from 1; 0 switches a fault off.
struct SimFaults {
    uint32_t maxPiece = 0;          // hand over each delivery in pieces of 1..maxPiece bytes
    uint32_t joinFrames = 0;        // hand over this many frames as one delivery
    uint32_t strayEvery = 0;        // stray bytes before every n-th frame
    uint32_t truncateEvery = 0;     // every n-th frame cut short, without its end byte
    uint32_t badChecksumEvery = 0;  // every n-th dump with a wrong checksum
    uint32_t foreignMakerEvery = 0; // every n-th frame with another maker's byte
    uint32_t emptyStatusEvery = 0;  // an empty 00 71 frame before every n-th frame
    uint32_t ignoreVersionRequests = 0; // leave this many version requests unanswered
    uint32_t dumpDelayMs = 0;       // answer dump requests this late
    uint32_t seed = 1;
};

struct SimStats {
    uint32_t framesIn = 0;
    uint32_t framesRefused = 0;
    std::string lastRefusal;
    uint32_t dumpRequests = 0;
    uint32_t dumpsSent = 0;
    uint32_t versionRequests = 0;
    uint32_t modelNameRequests = 0;
    uint32_t keepAlives = 0;
    uint64_t lastKeepAliveMs = 0;
    uint32_t paramWrites = 0;
    uint32_t paramRefused = 0;
    uint32_t chunkWrites = 0;
    uint32_t chunkRefused = 0;
    std::string lastChunk;
    bool metersOn = false;
    uint8_t meterRate = 0;
    uint32_t meterFramesSent = 0;
    uint32_t sampleFrames = 0;
    uint32_t updateFrames = 0;
};

using SimSend = std::function<void(Bytes frame)>;

// What the mixer is about to send, as the reply filter sees it.
enum class SimReply { Dump, Version, ModelName, Meters, ParamReport, Other };

// What a sample engine may do to the mixer from inside its calls, which run under the
// simulator's lock: send frames to the host, and set items (stored in the image and, when
// `report`, reported to the host as the mixer's own change).
struct SimSampleLink {
    SimSend send;
    std::function<void(uint16_t item, uint16_t channel, uint32_t value, bool report)> set;
};

// Seam for the sample exchange of the sound pads: the sound-pad state requests, pad
// downloads and uploads, and what falls due on time. Every call runs under the simulator's
// lock: the engine acts through the link and never calls back into the simulator.
class SimSampleEngine {
public:
    virtual ~SimSampleEngine() = default;
    // When the engine is set: its pads' statuses, checksums and idle state go into the image.
    virtual void onAttached(const SimSampleLink& link) = 0;
    // The line was reset (a replug): a transfer cut off by it is abandoned.
    virtual void onLineReset(const SimSampleLink&) {}
    // False: the request goes unanswered, as a mixer that does not hear it.
    virtual bool acceptsStateRequest(uint32_t value) = 0;
    // After the echo of pad x 256 + 3: the engine sends the pad and then sets the state back.
    virtual void onDownloadRequested(uint8_t pad, const SimSampleLink& link) = 0;
    // After the echo of pad x 256 + 4: sample data for the pad follows.
    virtual void onUploadAnnounced(uint8_t pad, const SimSampleLink& link) = 0;
    virtual void onSampleData(const SimHostFrame& frame, const SimSampleLink& link) = 0;
    // From poll(): what is due at nowMs.
    virtual void poll(uint64_t nowMs, const SimSampleLink& link) = 0;
    virtual uint64_t nextDueMs() const = 0; // 0: nothing due
};

// What the update engine wants of the mixer after a request.
struct SimUpdateAction {
    bool restart = false;      // leave the bus and come back in `mode`
    SimMode mode = SimMode::Normal;
    SimVersions newVersions;   // versions the firmware reports from now on (merged by name)
};

// Seam for firmware-update traffic. Called under the simulator's lock: it must not call
// back into the simulator.
class SimUpdateEngine {
public:
    virtual ~SimUpdateEngine() = default;
    virtual SimUpdateAction onUpdateRequest(const SimHostFrame& frame, SimMode mode, const SimSend& send) = 0;
    // A model-name request in update mode: the loader answers it itself.
    virtual void onModelNameRequest(const SimSend& send) = 0;
};

class SimTK46 {
public:
    using Sink = std::function<void(const uint8_t* bytes, size_t length)>;
    using Clock = std::function<uint64_t()>; // milliseconds, monotonic

    // Without an image the simulator keeps a full one on the mixer model.
    explicit SimTK46(std::unique_ptr<SimImage> image = nullptr, SimConfig config = SimConfig());
    ~SimTK46();

    void setSink(Sink sink);
    void setClock(Clock clock);
    void setFaults(const SimFaults& faults);
    void setEcho(bool on);
    void setMeterPeriod(uint32_t ms);
    void setSampleEngine(SimSampleEngine* engine);
    void setUpdateEngine(SimUpdateEngine* engine);
    // Called (under the simulator's lock) when the mixer restarts: the owner takes it off
    // the bus and, when it comes back, calls setMode(mode).
    void setRestartHook(std::function<void(SimMode mode)> hook);
    void setMode(SimMode mode);
    SimMode mode() const;
    void setVersions(SimMode mode, SimVersions versions);
    SimVersions versions(SimMode mode) const;
    // Sees every frame from the host before it is handled; false drops it unanswered. Runs
    // under the simulator's lock: it must not call back into the simulator.
    void setFrameFilter(std::function<bool(const SimHostFrame&)> filter);
    // Sees every frame the mixer is about to send and says how many of its bytes leave: the
    // frame's size or more for all, 0 for none (a mixer that stops part-way). Runs under the
    // simulator's lock: it must not call back into the simulator.
    void setReplyFilter(std::function<size_t(SimReply, const Bytes&)> filter);

    // Host to mixer.
    void onHostBytes(const uint8_t* bytes, size_t length);
    // Sends what is due: meter indications, delayed dumps, frames held for joining.
    void poll();
    // Milliseconds until poll() has something to do (at most 100).
    uint32_t msUntilDue() const;
    // Forgets a half-received frame and stops meters, as a replug does.
    void resetLine();

    // Front panel: stores the value (clipped) and reports it to the host. False for an
    // unknown item, channel or element.
    bool setParam(uint16_t item, uint16_t channel, uint32_t value, uint16_t element = 0);
    bool param(uint16_t item, uint16_t channel, uint32_t& value, uint16_t element = 0) const;
    // Parameter changes from the host written into the image so far. Read without the lock, so
    // that a watcher waiting for a change does not hold up the simulator it watches.
    uint64_t hostParamWrites() const { return m_hostParamWrites.load(std::memory_order_acquire); }
    // When the latest of them was written (steady clock, nanoseconds since its epoch), so that
    // a watcher can sleep meanwhile and still learn when the write happened. Read it after
    // hostParamWrites() has moved.
    int64_t lastHostParamWriteNs() const { return m_lastHostParamWriteNs.load(std::memory_order_relaxed); }
    // Fixes a meter's reading; meters not fixed move on their own.
    void setMeter(unsigned meter, int16_t level, int16_t peakMarker);
    // Sends raw bytes to the host through the fault switches, for tests of odd input.
    void sendRaw(const Bytes& bytes);

    SimStats stats() const;
    // Runs `f` on the image under the simulator's lock.
    void withImage(const std::function<void(SimImage&)>& f);

    static const char* chunkName(uint32_t chunkId);

private:
    void handleFrame(const uint8_t* frame, size_t length);
    void handleParamChange(const SimHostFrame& f);
    void handleSoundpadState(uint32_t value);
    SimSampleLink sampleLink();
    void handleChunkWrite(const SimHostFrame& f);
    void handleUpdateRequest(const SimHostFrame& f, const SimSend& send);
    const SimVersions& reportedVersions() const;
    void sendDump();
    void sendMeters();
    void report(uint16_t item, uint16_t channel, uint16_t element, uint32_t value);
    void emit(Bytes frame, SimReply kind = SimReply::Other);
    void queue(const Bytes& bytes);
    void handOver(const Bytes& bytes);
    void refuse(const std::string& why);
    void flush();
    uint64_t now() const;

    mutable std::mutex m_lock;
    std::atomic<uint64_t> m_hostParamWrites{0};
    std::atomic<int64_t> m_lastHostParamWriteNs{0};
    std::mutex m_outLock; // keeps deliveries in order across threads
    std::unique_ptr<SimImage> m_image;
    SimConfig m_config;
    SimFaults m_faults;
    SimStats m_stats;
    Sink m_sink;
    Clock m_clock;
    SimFrameSplitter m_splitter;
    SimSampleEngine* m_sampleEngine = nullptr;
    SimUpdateEngine* m_updateEngine = nullptr;
    std::function<void(SimMode)> m_restartHook;
    SimMode m_mode = SimMode::Normal;
    std::function<bool(const SimHostFrame&)> m_filter;
    std::function<size_t(SimReply, const Bytes&)> m_replyFilter;

    std::deque<Bytes> m_out;
    Bytes m_join;
    uint32_t m_joined = 0;
    uint32_t m_framesOut = 0;
    uint32_t m_dumpsOut = 0;
    uint32_t m_versionsIgnored = 0;
    std::mt19937 m_rng;

    uint64_t m_nextMeterMs = 0;
    uint32_t m_meterTick = 0;
    std::array<std::pair<int16_t, int16_t>, kMeterCount> m_meters{};
    std::array<bool, kMeterCount> m_meterFixed{};
    std::vector<uint64_t> m_pendingDumps;
};

} // namespace TK46Sim
