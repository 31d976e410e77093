/*
 * Plays the mixer's side of the line: takes host bytes, changes the parameter image, and answers
 * with echoes, dumps, meters and version data. Bytes run from onHostBytes through the splitter to
 * handleFrame and its handlers; replies pass through emit, queue and handOver, where the fault
 * switches act, and wait in m_out until flush gives them to the sink. Timed work, such as delayed
 * dumps and meters, happens only in poll, so the owner must keep calling it. m_lock guards the
 * state, and m_outLock, always taken first, guards delivery. Private methods other than flush
 * expect m_lock to be held already, and flush must be called without it.
 */
#include "sim/tk46/SimTK46.h"

#include <algorithm>
#include <chrono>

#include "sim/tk46/SimModelImage.h"

namespace TK46Sim {

namespace {

// Meters that carry a gain reduction in dB rather than a level in 0.1 dB.
bool isGainReductionMeter(unsigned k)
{
    return k == 16 || k == 17 || (k >= 40 && k <= 42) || k == 47 || k == 48;
}

// The largest value that fits the signed 14-bit meter field.
constexpr int16_t kPeakMarker = 8191;

struct ChunkId {
    uint32_t id;
    const char* name;
};

// The chunk ids the host uses for chunk writes.
constexpr ChunkId kChunkIds[] = {
    {2, "Scene"},     {4, "CH1SimpleLib"}, {5, "CH1VoiceLib"}, {6, "CH1VoiceVTLib"},
    {7, "CH1MILib"},  {8, "CH2VoiceLib"},  {9, "CH2MILib"},    {10, "CH2MIAmpLib"},
    {11, "FX1Lib"},   {12, "FX2Lib"},      {13, "SPFXLib"},    {14, "SPLib"},
};

} // namespace

// A null image is replaced by a SimModelImage, so the other methods can use m_image without a
// check.
SimTK46::SimTK46(std::unique_ptr<SimImage> image, SimConfig config)
    : m_image(image ? std::move(image) : std::make_unique<SimModelImage>()), m_config(std::move(config)),
      m_rng(m_faults.seed)
{
    // The default clock is steady, so due times do not jump when the system time is set.
    m_clock = [] {
        using namespace std::chrono;
        return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    for (auto& m : m_meters) m = {-1270, 0};
}

SimTK46::~SimTK46() = default;

// Null for an id outside the table, which handleChunkWrite reports as a refusal.
const char* SimTK46::chunkName(uint32_t chunkId)
{
    for (const ChunkId& c : kChunkIds)
        if (c.id == chunkId) return c.name;
    return nullptr;
}

// Takes both locks in the same order as flush. It thus waits for a delivery under way, and once it
// returns the former sink is not called again.
void SimTK46::setSink(Sink sink)
{
    std::lock_guard<std::mutex> out(m_outLock);
    std::lock_guard<std::mutex> lock(m_lock);
    m_sink = std::move(sink);
}

// The clock is called with m_lock held, so it must not call back into the simulator, and it must
// not be empty.
void SimTK46::setClock(Clock clock)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_clock = std::move(clock);
}

// Reseeds the random numbers and zeroes the fault counters, so the same switches followed by the
// same traffic give the same faults again.
void SimTK46::setFaults(const SimFaults& faults)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_faults = faults;
    m_rng.seed(faults.seed);
    m_framesOut = 0;
    m_dumpsOut = 0;
    m_versionsIgnored = 0;
}

void SimTK46::setEcho(bool on)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_config.echo = on;
}

void SimTK46::setMeterPeriod(uint32_t ms)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // At least 1 ms, so that after an indication the next due time lies beyond the current one.
    m_config.meterPeriodMs = std::max<uint32_t>(ms, 1);
}

// The engine remains the caller's and must live as long as it is set; null takes it off.
// onAttached runs under m_lock, so it must work through the link and not through the public
// methods. What it sends is delivered by the flush below.
void SimTK46::setSampleEngine(SimSampleEngine* engine)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_sampleEngine = engine;
        if (engine) engine->onAttached(sampleLink());
    }
    flush();
}

// Gives a sample engine its way to send frames and set items. Neither function locks, so they are
// for use inside the engine's callbacks, where m_lock is held.
SimSampleLink SimTK46::sampleLink()
{
    SimSampleLink link;
    link.send = [this](Bytes b) { emit(std::move(b)); };
    link.set = [this](uint16_t item, uint16_t channel, uint32_t value, bool toHost) {
        // write may clip `value`, so the report carries what was stored. An item outside the image
        // is passed over without a report.
        if (m_image->write(item, channel, 0, value) && toHost) report(item, channel, 0, value);
    };
    return link;
}

void SimTK46::setUpdateEngine(SimUpdateEngine* engine)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_updateEngine = engine;
}

// The hook is called with m_lock held. A hook that called setMode or another locking method on the
// same thread would hang, so it should only note the request for later.
void SimTK46::setRestartHook(std::function<void(SimMode)> hook)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_restartHook = std::move(hook);
}

void SimTK46::setMode(SimMode mode)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_mode = mode;
}

SimMode SimTK46::mode() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_mode;
}

void SimTK46::setVersions(SimMode mode, SimVersions versions)
{
    std::lock_guard<std::mutex> lock(m_lock);
    (mode == SimMode::Normal ? m_config.versions : m_config.updateVersions) = std::move(versions);
}

SimVersions SimTK46::versions(SimMode mode) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return mode == SimMode::Normal ? m_config.versions : m_config.updateVersions;
}

// In update mode the loader's own list is used if there is one, else the normal list. Returns a
// reference into m_config, good only while m_lock is held.
const SimVersions& SimTK46::reportedVersions() const
{
    if (m_mode == SimMode::Update && !m_config.updateVersions.empty()) return m_config.updateVersions;
    return m_config.versions;
}

// New versions are merged into the normal list by name: a known name gets the new text and an
// unknown one is added. This comes before the restart hook, so the list is up to date when the
// restart is asked for.
void SimTK46::handleUpdateRequest(const SimHostFrame& f, const SimSend& send)
{
    if (!m_updateEngine) return;
    SimUpdateAction action = m_updateEngine->onUpdateRequest(f, m_mode, send);
    for (auto& v : action.newVersions) {
        auto same = std::find_if(m_config.versions.begin(), m_config.versions.end(),
                                 [&](const auto& e) { return e.first == v.first; });
        if (same != m_config.versions.end())
            same->second = v.second;
        else
            m_config.versions.push_back(v);
    }
    if (action.restart && m_restartHook) m_restartHook(action.mode);
}

// A false result drops the frame as if it had never been understood; it is counted in framesIn but
// not as refused.
void SimTK46::setFrameFilter(std::function<bool(const SimHostFrame&)> filter)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_filter = std::move(filter);
}

// The result is the number of bytes to let through: 0 drops the reply, fewer than its size cuts
// it, and its size or more sends it whole. Both filters run under m_lock.
void SimTK46::setReplyFilter(std::function<size_t(SimReply, const Bytes&)> filter)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_replyFilter = std::move(filter);
}

uint64_t SimTK46::now() const
{
    return m_clock();
}

// handleFrame runs inside feed with the lock held, and its replies only collect in m_out. They
// leave in flush, after the lock is released.
void SimTK46::onHostBytes(const uint8_t* bytes, size_t length)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_splitter.feed(bytes, length, [this](const uint8_t* f, size_t n) { handleFrame(f, n); });
    }
    flush();
}

// Counts, parses and filters a frame, then acts on its kind. Refusals are only recorded in the
// statistics; the host gets no answer to them.
void SimTK46::handleFrame(const uint8_t* frame, size_t length)
{
    ++m_stats.framesIn;
    const SimHostFrame f = SimSysEx::parse(frame, length);
    if (m_filter && !m_filter(f)) return;
    const SimSend send = [this](Bytes b) { emit(std::move(b)); };
    using Kind = SimHostFrame::Kind;
    // The loader knows nothing of parameters, meters, the keep-alive or samples.
    if (m_mode == SimMode::Update &&
        (f.kind == Kind::DumpRequest || f.kind == Kind::ParamChange || f.kind == Kind::MeterControl ||
         f.kind == Kind::KeepAlive || f.kind == Kind::SampleData))
        return;
    switch (f.kind) {
    case Kind::Invalid:
        refuse(f.error);
        break;
    case Kind::DumpRequest:
        ++m_stats.dumpRequests;
        // A delayed dump is kept as its due time alone. poll builds it when it is due, so it shows
        // the parameters as they are then and not at the time of the request.
        if (m_faults.dumpDelayMs)
            m_pendingDumps.push_back(now() + m_faults.dumpDelayMs);
        else
            sendDump();
        break;
    case Kind::ParamChange:
        handleParamChange(f);
        break;
    case Kind::KeepAlive:
        ++m_stats.keepAlives;
        m_stats.lastKeepAliveMs = now();
        break;
    case Kind::MeterControl:
        m_stats.metersOn = f.meterOn;
        m_stats.meterRate = f.meterRate;
        // Due at once, so the next poll after switching on sends the first indication without
        // waiting a period.
        m_nextMeterMs = now();
        break;
    case Kind::VersionRequest:
        ++m_stats.versionRequests;
        // Leaves the first requests after setFaults unanswered: with 2, the third request gets the
        // first answer. All of them are counted above.
        if (m_versionsIgnored < m_faults.ignoreVersionRequests)
            ++m_versionsIgnored;
        else
            emit(SimSysEx::versionResponse(reportedVersions()), SimReply::Version);
        break;
    case Kind::ModelNameRequest:
        ++m_stats.modelNameRequests;
        // In update mode the engine answers for the model, if there is one.
        if (m_mode == SimMode::Update && m_updateEngine)
            m_updateEngine->onModelNameRequest(send);
        else
            emit(SimSysEx::modelNameResponse(m_config.modelName), SimReply::ModelName);
        break;
    case Kind::ChunkWrite:
        handleChunkWrite(f);
        break;
    case Kind::SampleRequest:
        // Pad downloads are asked for through the sound-pad state item instead.
        break;
    case Kind::SampleData:
        ++m_stats.sampleFrames;
        if (m_sampleEngine) m_sampleEngine->onSampleData(f, sampleLink());
        break;
    case Kind::UpdateRequest:
        ++m_stats.updateFrames;
        handleUpdateRequest(f, send);
        break;
    }
}

void SimTK46::refuse(const std::string& why)
{
    ++m_stats.framesRefused;
    m_stats.lastRefusal = why;
}

// The sound-pad state is a request to be judged, so it goes round the plain write. Anything else
// is stored and, with echo on, sent back.
void SimTK46::handleParamChange(const SimHostFrame& f)
{
    if (f.item == kSoundpadStateItem && f.channel == 0 && f.element == 0) {
        handleSoundpadState(f.value);
        return;
    }
    // A copy for write to adjust: where the image clips 200 to 127, the echo says 127 and the host
    // learns the real value.
    uint32_t value = f.value;
    if (!m_image->write(f.item, f.channel, f.element, value)) {
        ++m_stats.paramRefused;
        refuse("parameter outside the image");
        return;
    }
    ++m_stats.paramWrites;
    // Real steady time, not m_clock. It is stored before the release increment below, so a thread
    // that sees the new count with an acquire load also sees this time or a later one.
    m_lastHostParamWriteNs.store(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count(),
                                 std::memory_order_relaxed);
    m_hostParamWrites.fetch_add(1, std::memory_order_release);
    if (m_config.echo) report(f.item, f.channel, f.element, value);
}

// The computer asks for the sound-pad edit authority, gives it back, or announces a pad
// download or upload; an accepted request is reported back as the mixer's new state.
void SimTK46::handleSoundpadState(uint32_t value)
{
    // The low byte is the code and the rest the pad: 0x0203 is code 3, a download, of pad 2. Codes
    // 12 and 1 are accepted only as whole values, without a pad.
    const uint32_t code = value & 0xFF;
    const uint32_t pad = value >> 8;
    const bool accepted = value == 12 || value == 1 || ((code == 3 || code == 4) && pad < 6);
    if (!accepted) {
        ++m_stats.paramRefused;
        refuse("sound-pad state request not understood");
        return;
    }
    // The engine can leave a request unanswered: nothing is stored, reported or counted as
    // refused.
    if (m_sampleEngine && !m_sampleEngine->acceptsStateRequest(value)) return;
    ++m_stats.paramWrites;
    uint32_t stored = value;
    m_image->write(kSoundpadStateItem, 0, 0, stored);
    // Reported before the engine is told, so the host sees the new state ahead of any sample
    // frames or state changes the engine sends in the same call.
    report(kSoundpadStateItem, 0, 0, stored);
    if (m_sampleEngine) {
        if (code == 3) m_sampleEngine->onDownloadRequested(static_cast<uint8_t>(pad), sampleLink());
        if (code == 4) m_sampleEngine->onUploadAnnounced(static_cast<uint8_t>(pad), sampleLink());
        return;
    }
    // Only a download is ended here; after an announced upload the state stays as reported.
    if (code != 3) return;
    // Without a sample engine there is nothing to send: back to idle at once.
    stored = 1;
    m_image->write(kSoundpadStateItem, 0, 0, stored);
    report(kSoundpadStateItem, 0, 0, stored);
}

// The name test comes first, so recall is never given a null name. An accepted chunk changes the
// image without reports to the host.
void SimTK46::handleChunkWrite(const SimHostFrame& f)
{
    const char* name = chunkName(f.chunkId);
    if (name == nullptr || !m_image->recall(name, f.data)) {
        ++m_stats.chunkRefused;
        refuse(name ? "chunk not recalled" : "unknown chunk id");
        return;
    }
    ++m_stats.chunkWrites;
    m_stats.lastChunk = name;
}

// An empty result means the chunk file was too long for the frame's count. That is recorded as a
// refusal, and dumpsSent counts only dumps that were built.
void SimTK46::sendDump()
{
    const Bytes dump = SimSysEx::parameterDump(m_image->chunkFile("Comm"));
    if (dump.empty()) {
        refuse("dump does not fit a bulk dump");
        return;
    }
    ++m_stats.dumpsSent;
    emit(dump, SimReply::Dump);
}

void SimTK46::report(uint16_t item, uint16_t channel, uint16_t element, uint32_t value)
{
    // The short form has no element field, so other elements use the long form even when short
    // reports are on.
    emit(SimSysEx::paramChange(item, channel, element, value, m_config.shortFormReports && element == 0),
         SimReply::ParamReport);
}

// One indication with a reading for each meter: the fixed one if setMeter was used, else a made-up
// movement that depends only on the tick and the meter number.
void SimTK46::sendMeters()
{
    std::vector<std::pair<int16_t, int16_t>> readings(kMeterCount);
    const uint32_t t = ++m_meterTick;
    for (unsigned k = 0; k < kMeterCount; ++k) {
        if (m_meterFixed[k]) {
            readings[k] = m_meters[k];
            continue;
        }
        // A slow triangle per meter, so a screen shows movement.
        const int tri = static_cast<int>((t * 11 + k * 37) % 600);
        // Folds 0 to 599 into a rise to 300 and a fall back. A level then runs from -900 to -300,
        // with the peak marker near the top, and a gain reduction from 0 to -12. On tick 1, meter
        // 0 has wave 11 and level -878.
        const int wave = tri < 300 ? tri : 600 - tri;
        if (isGainReductionMeter(k))
            readings[k] = {static_cast<int16_t>(-(wave / 25)), 0};
        else
            readings[k] = {static_cast<int16_t>(-900 + 2 * wave),
                           static_cast<int16_t>(wave > 290 ? kPeakMarker : 0)};
    }
    ++m_stats.meterFramesSent;
    emit(SimSysEx::meterIndication(readings), SimReply::Meters);
}

// Does whatever is due, in the order dumps, meters, sample engine. The caller can time its calls
// by msUntilDue; a late call only delays the work.
void SimTK46::poll()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const uint64_t t = now();
        std::vector<uint64_t> later;
        for (uint64_t due : m_pendingDumps) {
            if (due <= t)
                sendDump();
            else
                later.push_back(due);
        }
        m_pendingDumps.swap(later);
        if (m_stats.metersOn && t >= m_nextMeterMs) {
            sendMeters();
            // A stalled caller gets one indication, not a burst of missed ones.
            m_nextMeterMs += m_config.meterPeriodMs;
            // With a period of 100, an indication due at 1000 but polled at 1350 sets the next to
            // 1450, not 1100.
            if (m_nextMeterMs <= t) m_nextMeterMs = t + m_config.meterPeriodMs;
        }
        if (m_sampleEngine) m_sampleEngine->poll(t, sampleLink());
        // Sends a group of joined frames that is not yet full, since no further frame may come to
        // complete it.
        if (!m_join.empty()) {
            handOver(m_join);
            m_join.clear();
            m_joined = 0;
        }
    }
    flush();
}

// Never more than 100 ms, so a waiting caller looks again soon even when nothing is planned. A
// group of joined frames still waiting makes it 0, because the next poll sends it.
uint32_t SimTK46::msUntilDue() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_join.empty()) return 0;
    const uint64_t t = now();
    uint64_t due = t + 100;
    if (m_stats.metersOn) due = std::min(due, m_nextMeterMs);
    for (uint64_t d : m_pendingDumps) due = std::min(due, d);
    // An engine's due time of 0 means it has nothing planned.
    if (m_sampleEngine && m_sampleEngine->nextDueMs() != 0) due = std::min(due, m_sampleEngine->nextDueMs());
    return due <= t ? 0 : static_cast<uint32_t>(due - t);
}

// Forgets what belongs to the connection: half-read input, meters, delayed dumps and unsent
// output. Parameters, mode and counters stay.
void SimTK46::resetLine()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_splitter.reset();
    m_stats.metersOn = false;
    m_pendingDumps.clear();
    m_join.clear();
    m_joined = 0;
    m_out.clear();
    // Called after the output is cleared, so frames the engine sends here are kept; they go out
    // with the next flush.
    if (m_sampleEngine) m_sampleEngine->onLineReset(sampleLink());
}

// A change made on the mixer itself: it is reported to the host whether or not echo is on. Returns
// false, with no report, if the image has no such place.
bool SimTK46::setParam(uint16_t item, uint16_t channel, uint32_t value, uint16_t element)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_image->write(item, channel, element, value)) return false;
        report(item, channel, element, value);
    }
    flush();
    return true;
}

bool SimTK46::param(uint16_t item, uint16_t channel, uint32_t& value, uint16_t element) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_image->read(item, channel, element, value);
}

// From now on sendMeters repeats this reading in place of the moving one. Numbers past the last
// meter are ignored.
void SimTK46::setMeter(unsigned meter, int16_t level, int16_t peakMarker)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (meter >= kMeterCount) return;
    m_meters[meter] = {level, peakMarker};
    m_meterFixed[meter] = true;
}

// The bytes take the same way as replies, so the reply filter and the fault switches apply to them
// too.
void SimTK46::sendRaw(const Bytes& bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        emit(bytes);
    }
    flush();
}

SimStats SimTK46::stats() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_stats;
}

// Runs with m_lock held, so the function must not call the simulator's locking methods. Changes
// made to the image here are not reported.
void SimTK46::withImage(const std::function<void(SimImage&)>& f)
{
    std::lock_guard<std::mutex> lock(m_lock);
    f(*m_image);
}

// Applies the fault switches to one outgoing frame.
void SimTK46::emit(Bytes frame, SimReply kind)
{
    const size_t keep = m_replyFilter ? m_replyFilter(kind, frame) : frame.size();
    if (keep == 0) return;
    // Only a shorter result cuts the frame. The part skips the joining of frames and the frame
    // counter, but may still be split into pieces.
    if (keep < frame.size()) {
        // Part of a frame and then silence: no fault switch adds to it.
        frame.resize(keep);
        handOver(frame);
        return;
    }
    const bool isDump = kind == SimReply::Dump;
    // One count for frames of every kind; a switch set to 3 acts on frames 3, 6, 9 and so on, and
    // several switches can meet on one frame.
    const uint32_t n = ++m_framesOut;
    auto every = [n](uint32_t k) { return k != 0 && n % k == 0; };
    // The byte before F7 is the dump's checksum. Flipping its lowest bit makes it wrong but leaves
    // it a valid data byte. Dumps are counted separately, and only while this switch is on.
    if (isDump && m_faults.badChecksumEvery && ++m_dumpsOut % m_faults.badChecksumEvery == 0 && frame.size() > 2)
        frame[frame.size() - 2] ^= 0x01;
    // Queued ahead of the frame itself, as is the stray below.
    if (every(m_faults.emptyStatusEvery)) queue(SimSysEx::emptyStatus());
    if (every(m_faults.strayEvery)) {
        // The tail of a frame lost on the line: a few data bytes, sometimes with its end byte.
        Bytes stray(1 + m_rng() % 3);
        for (auto& b : stray) b = static_cast<uint8_t>(m_rng() % 0x80);
        if (m_rng() % 2) stray.push_back(0xF7);
        queue(stray);
    }
    if (every(m_faults.foreignMakerEvery) && frame.size() > 1) frame[1] = 0x43;
    // Keeps from 1 to size - 2 bytes, so the end byte and at least the one before it are lost: of
    // 10 bytes, 1 to 8 remain.
    if (every(m_faults.truncateEvery) && frame.size() > 2) frame.resize(1 + m_rng() % (frame.size() - 2));
    queue(frame);
}

// With joinFrames at 3, bytes wait until three entries have come and then leave as one block.
// Empty statuses and strays count as entries too.
void SimTK46::queue(const Bytes& bytes)
{
    if (m_faults.joinFrames > 1) {
        m_join.insert(m_join.end(), bytes.begin(), bytes.end());
        if (++m_joined < m_faults.joinFrames) return;
        handOver(m_join);
        m_join.clear();
        m_joined = 0;
        return;
    }
    handOver(bytes);
}

// Cuts the block into pieces of random length from 1 to maxPiece, each delivered by its own call
// of the sink. Zero turns the cutting off.
void SimTK46::handOver(const Bytes& bytes)
{
    if (m_faults.maxPiece == 0 || bytes.size() <= 1) {
        m_out.push_back(bytes);
        return;
    }
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t n = std::min<size_t>(bytes.size() - at, 1 + m_rng() % m_faults.maxPiece);
        m_out.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
}

// m_outLock is held from the swap to the last sink call; otherwise two threads could take pieces
// in order and deliver them out of order. m_lock is released first, so other threads can use the
// simulator meanwhile. The sink must not call a method that flushes, as the same thread would wait
// for itself.
void SimTK46::flush()
{
    std::lock_guard<std::mutex> out(m_outLock);
    std::deque<Bytes> pieces;
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        pieces.swap(m_out);
        sink = m_sink;
    }
    // Without a sink the pieces already taken are dropped, not saved for a later one.
    if (!sink) return;
    for (const Bytes& p : pieces) sink(p.data(), p.size());
}

} // namespace TK46Sim
