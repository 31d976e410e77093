/*
 * Keeps one sample per pad and plays the mixer's side of moving them. A download goes out in
 * pieces at once; an upload runs from onUploadAnnounced through onSampleData, which stores the
 * complete sample and reports saving, to finishSave, called directly or later by poll. finishSave
 * and record set the status and hash items before the state item returns to idle, so whoever waits
 * for idle finds them current. One mutex guards the pads; finishSave expects it held, while
 * publish and record must be called without it.
 */
#include "sim/tk46/SimPadEngine.h"

#include <algorithm>

namespace TK46Sim {

namespace {

constexpr uint16_t kStatusItem = 151;
constexpr uint16_t kHashItem = 152;
constexpr uint32_t kIdle = 1;
constexpr uint32_t kSaving = 6;

} // namespace

// Sum of the bytes kept to 31 bits; FF 02 gives 257, an empty sample 0.
uint32_t SimPadEngine::checksum(const Bytes& sample)
{
    uint32_t sum = 0;
    for (uint8_t b : sample) sum += b;
    return sum & 0x7FFFFFFF;
}

void SimPadEngine::setFaults(const SimPadFaults& faults)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_faults = faults;
    // A piece size of 0 would keep the download loop from advancing.
    if (m_faults.pieceSize == 0) m_faults.pieceSize = 7168;
}

void SimPadEngine::setPad(int pad, Bytes sample)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (pad >= 0 && pad < kPads) m_pads[pad] = std::move(sample);
}

Bytes SimPadEngine::pad(int pad) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return pad >= 0 && pad < kPads ? m_pads[pad] : Bytes();
}

SimPadCounts SimPadEngine::counts() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_counts;
}

void SimPadEngine::publish(SimTK46& sim, int pad) const
{
    // The lock is released again before setParam runs, and both items are derived from this one
    // copy.
    const Bytes sample = this->pad(pad);
    sim.setParam(kStatusItem, static_cast<uint16_t>(pad), sample.empty() ? 0 : 2);
    sim.setParam(kHashItem, static_cast<uint16_t>(pad), checksum(sample));
}

void SimPadEngine::record(SimTK46& sim, int pad, Bytes sample)
{
    // The pad sits above the low byte: pad 3 gives 0x307, 0x309 and 0x306 in turn, while idle is a
    // plain 1.
    const uint32_t p = static_cast<uint32_t>(pad) << 8;
    sim.setParam(kSoundpadStateItem, 0, p + 7);
    sim.setParam(kSoundpadStateItem, 0, p + 9);
    sim.setParam(kSoundpadStateItem, 0, p + kSaving);
    setPad(pad, std::move(sample));
    publish(sim, pad);
    sim.setParam(kSoundpadStateItem, 0, kIdle);
}

void SimPadEngine::onAttached(const SimSampleLink& link)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // A mixer whose pads are ready reports its sound-pad side idle.
    link.set(kSoundpadStateItem, 0, kIdle, false);
    for (int pad = 0; pad < kPads; ++pad) {
        // m_pads is read directly because pad() would take the lock a second time.
        link.set(kStatusItem, static_cast<uint16_t>(pad), m_pads[pad].empty() ? 0 : 2, false);
        link.set(kHashItem, static_cast<uint16_t>(pad), checksum(m_pads[pad]), false);
    }
}

void SimPadEngine::onLineReset(const SimSampleLink& link)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // An upload cut off by the cable is dropped; the pads are back at idle. A save under way
    // still finishes.
    if (m_uploadPad < 0) return;
    m_uploadPad = -1;
    m_upload.clear();
    // If a save is still running, finishSave sets idle when it is done.
    if (m_savingPad < 0) link.set(kSoundpadStateItem, 0, kIdle, false);
}

bool SimPadEngine::acceptsStateRequest(uint32_t)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return !m_faults.silent;
}

void SimPadEngine::onDownloadRequested(uint8_t pad, const SimSampleLink& link)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const Bytes& sample = m_pads[pad];
    const uint32_t total = static_cast<uint32_t>(sample.size());
    const uint32_t size = m_faults.pieceSize;
    uint32_t index = 0;
    // 16000 bytes in pieces of 7168 go out as 7168, 7168 and 1664. An empty pad sends no piece but
    // still counts as a download.
    for (uint32_t at = 0; at < total; at += size, ++index) {
        const uint32_t n = std::min(size, total - at);
        const Bytes piece(sample.begin() + at, sample.begin() + at + n);
        if (m_faults.foreignPad >= 0 && m_faults.foreignPad != pad) {
            link.send(SimSysEx::sampleData(static_cast<uint8_t>(m_faults.foreignPad), static_cast<uint8_t>(index),
                                           total, piece));
        }
        if (static_cast<int>(index) == m_faults.dropPiece) continue;
        link.send(SimSysEx::sampleData(pad, static_cast<uint8_t>(index), total, piece));
        ++m_counts.piecesOut;
    }
    ++m_counts.downloads;
    if (!m_faults.stayDownloading) link.set(kSoundpadStateItem, 0, kIdle, true);
}

void SimPadEngine::onUploadAnnounced(uint8_t pad, const SimSampleLink&)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_uploadPad = pad;
    m_uploadTotal = 0;
    m_upload.clear();
    ++m_counts.announced;
}

void SimPadEngine::onSampleData(const SimHostFrame& frame, const SimSampleLink& link)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (frame.pad != m_uploadPad) return;
    ++m_counts.piecesIn;
    if (frame.piece == 0) {
        m_upload.clear();
        m_uploadTotal = frame.totalSize;
    }
    m_upload.insert(m_upload.end(), frame.data.begin(), frame.data.end());
    if (m_upload.size() < m_uploadTotal) return;
    // The last piece comes padded to whole 7-byte groups.
    m_upload.resize(m_uploadTotal);
    // With dropUpload the pad keeps its old sample, yet the save is still reported, ending with
    // the old hash.
    if (!m_faults.dropUpload) {
        m_pads[m_uploadPad] = m_upload;
        ++m_counts.uploads;
    }
    m_savingPad = m_uploadPad;
    m_uploadPad = -1;
    m_upload.clear();
    link.set(kSoundpadStateItem, 0, kSaving, true);
    if (m_faults.saveMs == 0) {
        finishSave(link);
    } else {
        // The due time counts from the last poll: polled at 5000 with saveMs 200 it is 5200. 0
        // means that no save is waiting.
        m_saveDueMs = std::max<uint64_t>(m_nowMs, 1) + m_faults.saveMs;
    }
}

void SimPadEngine::poll(uint64_t nowMs, const SimSampleLink& link)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nowMs = nowMs;
    if (m_saveDueMs != 0 && nowMs >= m_saveDueMs) finishSave(link);
}

uint64_t SimPadEngine::nextDueMs() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_saveDueMs;
}

void SimPadEngine::finishSave(const SimSampleLink& link)
{
    const int pad = m_savingPad;
    m_saveDueMs = 0;
    m_savingPad = -1;
    if (pad < 0) return;
    const uint16_t channel = static_cast<uint16_t>(pad);
    link.set(kStatusItem, channel, m_pads[pad].empty() ? 0 : 2, true);
    // The mask keeps a falsified hash in range: 0x7FFFFFFF plus 1 becomes 0.
    link.set(kHashItem, channel, (checksum(m_pads[pad]) + (m_faults.wrongHash ? 1 : 0)) & 0x7FFFFFFF, true);
    link.set(kSoundpadStateItem, 0, kIdle, true);
}

} // namespace TK46Sim
