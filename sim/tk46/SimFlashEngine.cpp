/*
 * Answers firmware update requests and models the flash they fill. onUpdateRequest sorts a frame
 * into a request type and hands it to one handler: metadata opens an area with its sector table,
 * setTarget picks one sector of it, data fills that sector's buffer, a program request moves the
 * buffer into m_flash, and notifyChecksum checks the latest area. reboot then picks normal
 * firmware only if every area passed. Each step relies on what the one before it left in m_table,
 * m_target and m_areas. One mutex guards that state, and the private handlers expect it held.
 */
#include "sim/tk46/SimFlashEngine.h"

#include "mixer/protocol/TK46Protocol.h"

#include <cstring>

namespace TK46Sim {

namespace {

constexpr uint8_t kMaker = TK46::Protocol::kMakerId;

uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::string text(const uint8_t* p, size_t width)
{
    const char* c = reinterpret_cast<const char*>(p);
    return std::string(c, strnlen(c, width));
}

// The value that brings the byte sum to 0 modulo 256: 01 02 03 sum to 06 and give FA. No bytes
// give 0.
uint8_t negatedSum(const uint8_t* bytes, size_t size)
{
    uint8_t sum = 0;
    for (size_t i = 0; i < size; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    return static_cast<uint8_t>(-sum);
}

// F0 M 10 3E 14 00 70 <function> <payload> F7: a short answer.
Bytes answer(uint8_t function, std::initializer_list<uint8_t> payload)
{
    Bytes f{0xF0, kMaker, 0x10, 0x3E, 0x14, 0x00, 0x70, function};
    // Byte by byte: GCC 12 warns falsely on a range insert of an empty list here.
    for (uint8_t b : payload) f.push_back(b);
    f.push_back(0xF7);
    return f;
}

Bytes withSector(uint8_t function, uint8_t rr, uint32_t sector)
{
    Bytes f{0xF0, kMaker, 0x10, 0x3E, 0x14, 0x00, 0x70, function, rr};
    SimSysEx::appendGroups(f, sector & 0xFFFF, 3);
    f.push_back(0xF7);
    return f;
}

// F0 M 00 3E c14 14 <counted> cs F7: an answer in bulk form.
Bytes bulkAnswer(const Bytes& counted)
{
    Bytes f{0xF0, kMaker, 0x00, 0x3E};
    SimSysEx::appendGroups(f, static_cast<uint32_t>(counted.size()), 2);
    f.push_back(0x14);
    f.insert(f.end(), counted.begin(), counted.end());
    f.push_back(SimSysEx::checksum(counted.data(), counted.size()));
    f.push_back(0xF7);
    return f;
}

} // namespace

SimFlashEngine::SimFlashEngine(uint32_t packetBase) : m_packetBase(packetBase) {}

void SimFlashEngine::setFaults(const SimFlashFaults& faults)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_faults = faults;
    m_sent.clear();
}

// Call it once for each answer that goes out, since every call counts one. With failResponse
// 0x1007 and failOnNth 2 the first packet answer carries 0, the second 1, the third 0 again. The
// handlers have done their work by then, so an injected failure undoes nothing and does not add to
// m_counts.refused.
uint8_t SimFlashEngine::result(uint32_t response)
{
    const uint32_t n = ++m_sent[response];
    return m_faults.failResponse == response && n == m_faults.failOnNth ? 1 : 0;
}

void SimFlashEngine::onModelNameRequest(const SimSend& send)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The loader starts a new update session: what an earlier one verified no longer counts.
    m_areas.clear();
    m_table.clear();
    // m_flash is kept, so sectors programmed before this session can still be read and still count
    // in an area checksum.
    m_target = Target();
    if (m_faults.noModelName) return;
    const auto modeAnswer = [&] { send(answer(0x0A, {0x01, result(0x100F)})); };
    if (m_faults.updateModeFirst) modeAnswer();
    Bytes name{0xF0, kMaker, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x01, result(0x1004), 'T', 'K', '4', '6'};
    name.insert(name.end(), 12, 0x00);
    name.push_back(0xF7);
    send(name);
    if (!m_faults.updateModeFirst) modeAnswer();
}

SimUpdateAction SimFlashEngine::onUpdateRequest(const SimHostFrame& f, SimMode mode, const SimSend& send)
{
    // Held while send runs. std::mutex is not recursive, so a send handler must not call back into
    // this engine on the same thread.
    std::lock_guard<std::mutex> lock(m_lock);
    const Bytes& r = f.raw;
    if (r.size() < 9) return {};
    const uint8_t sub = r[2];
    // Which request it is, by its frame form and function byte.
    uint32_t type = 0;
    // Bulk frames (r[2] is 00) carry two count groups at bytes 4 and 5, which puts their function
    // at byte 9; the short forms have it at byte 7. The handlers read short frames at fixed
    // offsets and rely on the lengths matched here: 8 bytes of head, 3 of sector number and F7
    // make 12.
    if (sub == 0x00 && r.size() > 10 && r[9] == 0x01) type = 12;
    else if (sub == 0x00 && r.size() > 10 && r[9] == 0x03) type = 13;
    else if (sub == 0x30 && r[7] == 0x05 && r.size() == 12) type = 14;
    else if (sub == 0x30 && r[7] == 0x06 && r.size() == 12) type = 15;
    else if (sub == 0x00 && r.size() > 10 && r[9] == 0x05) type = 11;
    else if (sub == 0x30 && r[7] == 0x03 && r.size() == 19) type = 9;
    else if (sub == 0x30 && r[7] == 0x07 && r.size() == 12) type = 16;
    else if (sub == 0x10 && r[7] == 0x08 && r.size() == 12) type = 17;
    else if (sub == 0x30 && r[7] == 0x0A && r.size() == 10 && r[8] == 0x01) type = 19;
    else if (sub == 0x30 && r[7] == 0x0A && r.size() == 10 && r[8] == 0x02) type = 20;
    if (type == 19) {
        ++m_counts.updateModeRequests;
        if (mode != SimMode::Normal || m_faults.silentAfter == 19) return {};
        if (m_faults.ackUpdateModeRequest) send(answer(0x0A, {0x01, result(0x100F)}));
        SimUpdateAction restart;
        restart.restart = true;
        restart.mode = m_faults.refuseUpdateMode ? SimMode::Normal : SimMode::Update;
        return restart;
    }
    // The running firmware takes none of the loader's requests.
    if (mode != SimMode::Update || type == 0) return {};
    if (type == 20) {
        ++m_counts.reboots;
        return m_faults.silentAfter == 20 ? SimUpdateAction() : reboot();
    }
    if (m_faults.silentAfter == type) {
        if (type == 11) ++m_counts.packets;
        return {};
    }
    switch (type) {
    case 12: metadata(f, send); break;
    case 9: setTarget(f, send); break;
    case 11: data(f, send); break;
    case 16: eraseAndProgram(f, send); break;
    case 13: allMetadata(f, send); break;
    case 14: erase(f, send); break;
    case 15: program(f, send); break;
    case 17: notifyChecksum(f, send); break;
    default: break;
    }
    return {};
}

void SimFlashEngine::metadata(const SimHostFrame& f, const SimSend& send)
{
    ++m_counts.metadata;
    const Bytes& r = f.raw;
    Bytes header;
    // The packed header lies between the 10 leading bytes and the closing checksum and F7. It
    // unpacks to 84 fixed bytes and then 16 for each sector, so a size of 116 means two sectors.
    bool ok = SimSysEx::unpack(r.data() + 10, r.size() - 12, header) && header.size() >= 84;
    uint32_t headerSize = ok ? le32(header.data()) : 0;
    ok = ok && headerSize >= 84 && headerSize <= header.size() && (headerSize - 84) % 16 == 0;
    if (ok) {
        header.resize(headerSize);
        const uint32_t packet = le32(header.data() + 68);
        SimFlashArea area;
        area.name = text(header.data() + 24, 8);
        area.version = text(header.data() + 72, 8);
        std::map<uint32_t, std::pair<uint32_t, uint8_t>> table;
        for (uint32_t at = 84; at < headerSize; at += 16) {
            const uint32_t number = le32(header.data() + at) & 0xFFFF;
            table[number] = {le32(header.data() + at + 8), header[at + 15]};
            area.sectors.push_back(number);
        }
        // A packet size of 0 is refused because setTarget divides by it. Nothing is stored until
        // every check has passed, so a refused header leaves the previous table and target as they
        // were.
        ok = packet != 0;
        if (ok) {
            m_packetSize = packet;
            m_table = std::move(table);
            m_areas.push_back(std::move(area));
            m_target = Target();
        }
    }
    if (!ok) ++m_counts.refused;
    const uint8_t rr = ok ? result(0x1008) : 1;
    send(bulkAnswer({0x00, 0x70, 0x02, rr}));
}

void SimFlashEngine::setTarget(const SimHostFrame& f, const SimSend& send)
{
    ++m_counts.setTarget;
    const Bytes& r = f.raw;
    uint32_t sector = 0, size = 0, sum = 0;
    bool ok = SimSysEx::readGroups(r.data() + 8, 3, sector) && SimSysEx::readGroups(r.data() + 11, 5, size) &&
              SimSysEx::readGroups(r.data() + 16, 2, sum);
    const auto entry = m_table.find(sector);
    // The table is filled only together with a non-zero packet size, so finding the entry first
    // also keeps the modulo from dividing by 0. The size must be whole packets, as data writes
    // nothing smaller.
    ok = ok && entry != m_table.end() && entry->second.first == size && size % m_packetSize == 0;
    // A refused request also drops the previous target, so packets that follow it are refused too.
    m_target = Target();
    if (ok) {
        m_target.number = sector;
        m_target.size = size;
        m_target.checksum = static_cast<uint8_t>(sum);
        m_target.buffer.assign(size, 0xFF);
        m_target.set = true;
    } else {
        ++m_counts.refused;
    }
    send(withSector(0x03, ok ? result(0x1005) : 1, sector));
}

void SimFlashEngine::data(const SimHostFrame& f, const SimSend& send)
{
    ++m_counts.packets;
    const Bytes& r = f.raw;
    uint32_t packet = 0;
    Bytes bytes;
    bool ok = m_target.set && SimSysEx::readGroups(r.data() + 10, 3, packet) && packet >= m_packetBase &&
              SimSysEx::unpack(r.data() + 13, r.size() - 15, bytes) && bytes.size() >= m_packetSize;
    // Computed in 64 bits so that a huge index cannot wrap round and pass the range check. With
    // m_packetBase 1 and 256-byte packets, packet 3 starts at 512 and is the last of a 768-byte
    // sector. An index below the base wraps, but ok is already false then.
    const uint64_t at = uint64_t(packet - m_packetBase) * m_packetSize;
    ok = ok && at + m_packetSize <= m_target.size;
    if (ok)
        std::memcpy(m_target.buffer.data() + at, bytes.data(), m_packetSize);
    else
        ++m_counts.refused;
    Bytes counted{0x00, 0x70, 0x06, ok ? result(0x1007) : uint8_t(1)};
    SimSysEx::appendGroups(counted, packet & 0xFFFF, 3);
    const Bytes ack = bulkAnswer(counted);
    send(ack);
    if (m_faults.duplicateDataAck) send(ack);
    // The status follows the packet that ends at the sector's end, whatever came before it: a lost
    // earlier packet can show only in the reported checksum.
    if (!ok || m_faults.noSectorStatus || at + m_packetSize != m_target.size) return;
    Bytes status{0xF0, kMaker, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x04, result(0x1006)};
    SimSysEx::appendGroups(status, m_target.number & 0xFFFF, 3);
    SimSysEx::appendGroups(status, m_target.size, 5);
    SimSysEx::appendGroups(status, negatedSum(m_target.buffer.data(), m_target.buffer.size()), 2);
    status.push_back(0xF7);
    send(status);
}

void SimFlashEngine::eraseAndProgram(const SimHostFrame& f, const SimSend& send)
{
    ++m_counts.eraseAndProgram;
    uint32_t sector = 0;
    bool ok = SimSysEx::readGroups(f.raw.data() + 8, 3, sector) && m_target.set && sector == m_target.number &&
              negatedSum(m_target.buffer.data(), m_target.buffer.size()) == m_target.checksum;
    if (ok) {
        m_flash[sector] = m_target.buffer;
        // After a success the target is gone, and a repeat is refused until setTarget runs again.
        // After a refusal it stays, so packets can be sent again.
        m_target = Target();
    } else {
        ++m_counts.refused;
    }
    send(withSector(0x07, ok ? result(0x100C) : 1, sector));
}

// Checks the form only and stores nothing; tables and areas come from metadata.
void SimFlashEngine::allMetadata(const SimHostFrame& f, const SimSend& send)
{
    ++m_counts.allMetadata;
    // Every header packed by itself, back to back: each one's size says where the next begins.
    const Bytes& r = f.raw;
    size_t at = 10;
    const size_t end = r.size() - 2;
    bool ok = at < end;
    while (ok && at < end) {
        Bytes first;
        ok = end - at >= 8 && SimSysEx::unpack(r.data() + at, 8, first) && first.size() >= 4;
        const uint64_t headerSize = ok ? le32(first.data()) : 0;
        // 116 bytes make 17 groups of 7, packed into 136. The 64-bit type keeps a size near the
        // 32-bit limit from wrapping to a small one when 6 is added.
        const uint64_t packed = (headerSize + 6) / 7 * 8;
        ok = ok && headerSize >= 84 && (headerSize - 84) % 16 == 0 && packed <= end - at;
        at += ok ? static_cast<size_t>(packed) : 0;
    }
    if (!ok) ++m_counts.refused;
    send(bulkAnswer({0x00, 0x70, 0x04, ok ? result(0x1009) : uint8_t(1)}));
}

void SimFlashEngine::erase(const SimHostFrame& f, const SimSend& send)
{
    ++m_counts.erases;
    uint32_t sector = 0;
    const bool ok = SimSysEx::readGroups(f.raw.data() + 8, 3, sector) && m_target.set && sector == m_target.number;
    // Only marks the target: m_flash keeps its old bytes until program, which refuses a target
    // that was not marked.
    if (ok)
        m_target.erased = true;
    else
        ++m_counts.refused;
    send(withSector(0x05, ok ? result(0x100A) : 1, sector));
}

void SimFlashEngine::program(const SimHostFrame& f, const SimSend& send)
{
    ++m_counts.programs;
    uint32_t sector = 0;
    const bool ok = SimSysEx::readGroups(f.raw.data() + 8, 3, sector) && m_target.set && m_target.erased &&
                    sector == m_target.number &&
                    negatedSum(m_target.buffer.data(), m_target.buffer.size()) == m_target.checksum;
    if (ok) {
        m_flash[sector] = m_target.buffer;
        m_target = Target();
    } else {
        ++m_counts.refused;
    }
    send(withSector(0x06, ok ? result(0x100B) : 1, sector));
}

void SimFlashEngine::notifyChecksum(const SimHostFrame& f, const SimSend& send)
{
    ++m_counts.checksums;
    uint32_t sum = 0;
    bool ok = f.raw[8] == 0x00 && SimSysEx::readGroups(f.raw.data() + 9, 2, sum) && !m_areas.empty();
    if (ok) {
        // Only the area added last is judged, so its checksum must come before the next metadata
        // request.
        SimFlashArea& area = m_areas.back();
        uint8_t programmed = 0;
        for (uint32_t s : area.sectors) {
            const auto it = m_flash.find(s);
            if (it == m_flash.end()) {
                ok = false;
                break;
            }
            // Subtracting a negated sum adds the plain one. Two sectors with check values FA and
            // F0 add 06 and 10, giving 16, whose negation EA is what the host must send.
            programmed = static_cast<uint8_t>(programmed - negatedSum(it->second.data(), it->second.size()));
        }
        ok = ok && static_cast<uint8_t>(-programmed) == sum;
        area.verified = ok;
    }
    if (!ok) ++m_counts.refused;
    send(answer(0x09, {ok ? result(0x100E) : uint8_t(1)}));
}

// Without areas, or with one unverified, the mixer comes back in update mode and no version
// changes. m_areas is not cleared here; onModelNameRequest does that.
SimUpdateAction SimFlashEngine::reboot()
{
    SimUpdateAction action;
    action.restart = true;
    bool verified = !m_areas.empty();
    for (const auto& a : m_areas) verified = verified && a.verified;
    action.mode = verified ? SimMode::Normal : SimMode::Update;
    if (verified && !m_faults.keepOldVersions) {
        for (const auto& a : m_areas) {
            bool known = false;
            // When two areas share a name, the first one's version is used.
            for (auto& v : action.newVersions) known = known || v.first == a.name;
            if (!known) action.newVersions.emplace_back(a.name, a.version);
        }
    }
    return action;
}

Bytes SimFlashEngine::sector(uint32_t number) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_flash.find(number);
    return it == m_flash.end() ? Bytes() : it->second;
}

std::vector<SimFlashArea> SimFlashEngine::areas() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_areas;
}

SimFlashCounts SimFlashEngine::counts() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_counts;
}

} // namespace TK46Sim
