/*
 * Turns a selection of mixer items into two chunks and plays them back into the image. The list
 * chunk says which items, channels and elements follow; the data chunk holds the bare values in
 * the same order, so the values mean nothing without the list. Writing measures first with a null
 * output, checks the capacity, then repeats the same walk with a real buffer. Recall finds both
 * chunks by tag, steps through them together and raises the gathered task flags once at the end.
 * Image access happens under the core's memory lock, which the public methods take.
 */
#include "mixer/model/CsmdFile.h"

#include "mixer/model/CsmdCore.h"
#include "mixer/model/CsmdLib.h"
#include "mixer/model/SmdChunkLists.h"
#include "mixer/model/SmdItemTable.h"

#include <cstring>

namespace {

// List words with the top bit set are markers, each followed by one argument word; item numbers
// must stay below 0x8000 to keep the two apart.
constexpr uint16_t kMarkFirst = 0x8002;
constexpr uint16_t kMarkCount = 0x8001;
constexpr uint8_t kArrayFlag = 0x40;
constexpr unsigned int kTagBytes = 16;
constexpr unsigned int kNameBytes = kTagBytes - 2;

// Kind packs a group as bit 31 set, the first channel in bits 30 to 16 and the channel count in
// the low half: 0x80020003 is first channel 2, count 3.
bool isGroup(const T_FILE_ITEM& e) { return (e.Kind & 0x80000000u) != 0; }
uint16_t groupFirst(const T_FILE_ITEM& e) { return (e.Kind >> 16) & 0x7FFF; }
uint16_t groupCount(const T_FILE_ITEM& e) { return e.Kind & 0xFFFF; }
bool isArray(const T_SMD_ITEM* item) { return (item->AryInfo & 0x8000) != 0; }
uint32_t elementCount(const T_SMD_ITEM* item) { return isArray(item) ? item->AryInfo & 0x7FFFu : 1u; }

void putLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t getWord(const uint8_t* p, bool bigEndian)
{
    return bigEndian ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                     : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
}

// "F_" or "D_" and at most 14 characters of the name, NUL-padded to 16 bytes.
void makeTag(char* tag, char prefix, const char* name)
{
    std::memset(tag, 0, kTagBytes);
    tag[0] = prefix;
    tag[1] = '_';
    CsmdLib::StrNcpy(tag + 2, name, kNameBytes);
}

void makeHeader(uint8_t* dst, char prefix, const char* name, uint32_t reserved, uint32_t version,
                uint32_t bodySize)
{
    char tag[kTagBytes];
    makeTag(tag, prefix, name);
    std::memcpy(dst, tag, kTagBytes);
    // Byte 16 is the byte-order mark that _findTag tests; zero declares the little-endian fields
    // and values written here.
    std::memset(dst + 16, 0, 4);
    putLe32(dst + 20, reserved);
    putLe32(dst + 24, version);
    putLe32(dst + 28, bodySize);
}

// Reads big-endian words of a list body, never past its end.
class ListReader {
public:
    ListReader(const uint8_t* p, uint32_t n) : m_p(p), m_n(n) {}
    bool atEnd() const { return m_at >= m_n; }
    bool word(uint16_t* w)
    {
        // m_at never passes m_n, so the subtraction cannot wrap; a single byte left over is
        // refused and stays unread.
        if (m_n - m_at < 2) {
            return false;
        }
        *w = static_cast<uint16_t>(m_p[m_at] << 8 | m_p[m_at + 1]);
        m_at += 2;
        return true;
    }

private:
    const uint8_t* m_p;
    uint32_t m_n;
    uint32_t m_at = 0;
};

// Reads values of a data body, never past its end.
class DataReader {
public:
    DataReader(const uint8_t* p, uint32_t n, bool bigEndian) : m_p(p), m_n(n), m_be(bigEndian) {}
    uint32_t value(uint32_t size, bool isSigned, uint32_t* v)
    {
        if (size != 1 && size != 2 && size != 4) {
            return SMD_ERR_MALFORMED;
        }
        if (m_n - m_at < size) {
            return SMD_ERR_MALFORMED;
        }
        uint32_t x = 0;
        for (uint32_t i = 0; i < size; ++i) {
            // Takes the most significant byte first in either order: for size 2, little-endian
            // bytes 34 12 are read from offset 1, then 0, giving 0x1234.
            const uint32_t b = m_p[m_at + (m_be ? i : size - 1 - i)];
            x = x << 8 | b;
        }
        m_at += size;
        if (isSigned && size < 4) {
            // Sign-extends to 32 bits: the byte 0xFE becomes 0x7E after the XOR, and subtracting
            // 0x80 leaves 0xFFFFFFFE, which is -2.
            const uint32_t sign = 1u << (8 * size - 1);
            x = (x ^ sign) - sign;
        }
        *v = x;
        return 0;
    }

private:
    const uint8_t* m_p;
    uint32_t m_n;
    uint32_t m_at = 0;
    bool m_be;
};

} // namespace

// Result of a tag search. body points into the caller's buffer, so it is valid only as long as
// that buffer.
struct CsmdFile::Chunk {
    bool bigEndian;
    uint32_t version;
    const uint8_t* body;
    uint32_t bodySize;
};

CsmdFile::CsmdFile(CsmdCore* core) : m_core(core) {}

// Walks the list twice, first for the list body and then for the values, because the data body's
// position depends on the list's length. With out null it only counts, using the same code, so the
// sizes hold for a writing call made under the same lock.
uint32_t CsmdFile::measure(uint8_t* out, uint32_t version, const T_FILE_ITEM* list, uint16_t channel,
                           uint32_t* listBytes, uint32_t* dataBytes)
{
    const bool every = channel == 0xFFFF;
    const bool newFormat = version >= SMD_LIST_FORMAT_VERSION;
    uint32_t l = 0;
    uint8_t* lp = out ? out + SMD_CHUNK_HEADER_BYTES : nullptr;
    auto put16 = [&](uint32_t w) {
        if (lp) {
            lp[l] = static_cast<uint8_t>(w >> 8);
            lp[l + 1] = static_cast<uint8_t>(w);
        }
        l += 2;
    };
    for (const T_FILE_ITEM* e = list; e->Kind != 0; ++e) {
        if (isGroup(*e)) {
            // A one-channel file carries no group markers; RecallFileData then stays at its
            // starting group of first channel 0 and count 1, which it redirects to the requested
            // channel.
            if (every) {
                put16(kMarkFirst);
                put16(groupFirst(*e));
                put16(kMarkCount);
                put16(groupCount(*e));
            }
        } else if (e->Kind == 1 && e->Item) {
            put16(e->Item->ItemNo);
            if (newFormat) {
                // The high byte joins the type and the array flag, the low byte is the element
                // size: a Type 1 array of 2-byte elements gives 0x4102, followed by its element
                // count.
                const uint32_t type = e->Item->Type | (isArray(e->Item) ? kArrayFlag : 0);
                put16(type << 8 | e->Item->Size);
                if (isArray(e->Item)) put16(elementCount(e->Item));
            }
        }
    }

    uint32_t d = 0;
    uint8_t* dp = out ? out + 2 * SMD_CHUNK_HEADER_BYTES + l : nullptr;
    uint16_t first = 0;
    uint16_t count = 1;
    for (const T_FILE_ITEM* e = list; e->Kind != 0; ++e) {
        if (isGroup(*e)) {
            first = groupFirst(*e);
            count = groupCount(*e);
            continue;
        }
        if (e->Kind != 1 || !e->Item) {
            continue;
        }
        const T_SMD_ITEM* item = e->Item;
        uint32_t elements = 0;
        uint32_t size = 0;
        uint32_t r = m_core->GetItemDataForFile(SMD_RD_COUNT, 0, &elements, item, every ? first : channel);
        if (!smdFailed(r)) r = m_core->GetItemDataForFile(SMD_RD_SIZE, 0, &size, item, every ? first : channel);
        // A value that cannot be read fails the whole file, so list and data never part.
        if (smdFailed(r)) {
            // An empty group has no values to lose, so its unreadable item is passed over; its
            // list entry remains and recall reads zero channels for it.
            if (!every || count != 0) return r;
            continue;
        }
        const uint32_t from = every ? first : channel;
        const uint32_t to = every ? uint32_t(first) + count : uint32_t(channel) + 1;
        for (uint32_t ch = from; ch < to; ++ch) {
            for (uint32_t el = 0; el < elements; ++el) {
                uint32_t v = 0;
                r = m_core->GetItemDataForFile(SMD_RD_VALUE, static_cast<uint16_t>(el), &v, item,
                                               static_cast<uint16_t>(ch));
                if (smdFailed(r)) {
                    return r;
                }
                if (dp) {
                    for (uint32_t b = 0; b < size; ++b) dp[d + b] = static_cast<uint8_t>(v >> (8 * b));
                }
                d += size;
            }
        }
    }
    *listBytes = l;
    *dataBytes = d;
    return 0;
}

uint32_t CsmdFile::GetCnvFileDataSize(uint32_t* size, uint32_t version, const T_FILE_ITEM* list,
                                      uint16_t channel)
{
    if (!m_core || !size || !list || version < SMD_LIST_FORMAT_VERSION) {
        return SMD_ERR;
    }
    uint32_t l = 0;
    uint32_t d = 0;
    m_core->MemoryAccessLock();
    const uint32_t r = measure(nullptr, version, list, channel, &l, &d);
    m_core->MemoryAccessUnlock();
    if (smdFailed(r)) {
        return r;
    }
    *size = 2 * SMD_CHUNK_HEADER_BYTES + l + d;
    return 0;
}

uint32_t CsmdFile::GetCnvFileData(uint8_t* out, uint32_t capacity, const char* name, uint32_t reserved,
                                  uint32_t version, const T_FILE_ITEM* list, uint16_t channel)
{
    // Old list formats have no first-channel marker, so a file written in one could not be
    // read back; only current formats are written.
    if (!m_core || !out || !name || !list || version < SMD_LIST_FORMAT_VERSION) {
        return SMD_ERR;
    }
    uint32_t l = 0;
    uint32_t d = 0;
    m_core->MemoryAccessLock();
    uint32_t r = measure(nullptr, version, list, channel, &l, &d);
    // The sum is formed in 64 bits, so large bodies cannot wrap round to a small total that would
    // pass the check.
    if (!smdFailed(r) && uint64_t(2) * SMD_CHUNK_HEADER_BYTES + l + d > capacity) {
        r = SMD_ERR;
    }
    if (!smdFailed(r)) {
        r = measure(out, version, list, channel, &l, &d);
    }
    m_core->MemoryAccessUnlock();
    if (smdFailed(r)) {
        return r;
    }
    // The headers come last because they need the body lengths from measure.
    makeHeader(out, 'F', name, reserved, version, l);
    makeHeader(out + SMD_CHUNK_HEADER_BYTES + l, 'D', name, reserved, version, d);
    return 0;
}

// Steps from header to header by body size until the tag matches, an empty END_CHUNK is met or
// fewer than 32 bytes remain. The first match wins, and found is written only on success.
bool CsmdFile::_findTag(const uint8_t* data, uint32_t size, const char* tag, Chunk* found)
{
    static const char kEnd[kTagBytes] = "END_CHUNK";
    size_t at = 0;
    while (size - at >= SMD_CHUNK_HEADER_BYTES) {
        const uint8_t* h = data + at;
        const bool be = h[16] != 0;
        const uint64_t body = getWord(h + 28, be);
        const uint64_t rest = size - at - SMD_CHUNK_HEADER_BYTES;
        const char* t = reinterpret_cast<const char*>(h);
        if (body == 0 && !CsmdLib::StrNcmp(t, kEnd, kTagBytes)) {
            return false;
        }
        // A body running past the buffer ends the search, whichever chunk it belongs to.
        if (body > rest) {
            return false;
        }
        if (!CsmdLib::StrNcmp(t, tag, kTagBytes)) {
            found->bigEndian = be;
            found->version = getWord(h + 24, be);
            found->body = h + SMD_CHUNK_HEADER_BYTES;
            found->bodySize = static_cast<uint32_t>(body);
            return true;
        }
        at += SMD_CHUNK_HEADER_BYTES + body;
    }
    return false;
}

// Reads list entries and values in step. Values are consumed even when they cannot be stored, or
// every later item would read the wrong bytes. Malformed input stops the walk but does not undo
// what was already written.
uint32_t CsmdFile::RecallFileData(const uint8_t* data, uint32_t size, const char* name,
                                  uint16_t notify, uint16_t channel, uint32_t maskOut)
{
    if (!m_core || !name || (!data && size != 0)) {
        return SMD_ERR;
    }
    char listTag[kTagBytes];
    char dataTag[kTagBytes];
    makeTag(listTag, 'F', name);
    makeTag(dataTag, 'D', name);
    Chunk listChunk{};
    Chunk dataChunk{};
    if (!data || !_findTag(data, size, listTag, &listChunk) || !_findTag(data, size, dataTag, &dataChunk)) {
        return SMD_ERR_NOT_FOUND;
    }
    const uint32_t chunkClass = smdChunkClass(name);
    m_core->MemoryAccessLock();

    const bool newFormat = listChunk.version >= SMD_LIST_FORMAT_VERSION;
    ListReader list(listChunk.body, listChunk.bodySize);
    // Only the data body follows the header's byte order; list words are read as big-endian
    // regardless.
    DataReader values(dataChunk.body, dataChunk.bodySize, dataChunk.bigEndian);
    uint32_t tasks = 0;
    uint32_t details = 0;
    uint16_t first = 0;
    uint16_t count = 1;
    uint32_t walk = 0;
    while (!list.atEnd() && !smdFailed(walk)) {
        uint16_t w = 0;
        if (!list.word(&w)) {
            walk = SMD_ERR_MALFORMED;  // a trailing odd byte
            break;
        }
        if (w & 0x8000) {
            uint16_t arg = 0;
            if (!list.word(&arg)) {
                walk = SMD_ERR_MALFORMED;
            } else if (w == kMarkCount) {
                count = arg;
            } else if (w == kMarkFirst && newFormat) {
                first = arg;
            } else {
                walk = SMD_ERR_MALFORMED;
            }
            continue;
        }

        const T_SMD_ITEM* target = w <= SMD_MAX_ITEM_NO ? sup_mixer_smdItemTbl[w] : nullptr;
        // An alias is followed one step, so its entry must name the real item directly.
        if (target && target->AliasNo != 0xFFFF) {
            target = target->AliasNo <= SMD_MAX_ITEM_NO ? sup_mixer_smdItemTbl[target->AliasNo] : nullptr;
        }
        uint32_t fileSize = 0;
        uint32_t elements = 1;
        bool isSigned = false;
        if (newFormat) {
            uint16_t typeWord = 0;
            if (!list.word(&typeWord)) {
                walk = SMD_ERR_MALFORMED;
                break;
            }
            const uint8_t high = static_cast<uint8_t>(typeWord >> 8);
            if (high & kArrayFlag) {
                uint16_t n = 0;
                if (!list.word(&n)) {
                    walk = SMD_ERR_MALFORMED;
                    break;
                }
                elements = n == 0 ? 1 : n;
            }
            // This size comes from the file and is checked in DataReader::value, which fails the
            // walk unless it is 1, 2 or 4.
            fileSize = typeWord & 0xFF;
            isSigned = (high & ~kArrayFlag) == 0;
            // The sizes may differ; type and array-ness must agree.
            if (target && (target->Type | (isArray(target) ? kArrayFlag : 0)) != high) {
                target = nullptr;
            }
        } else {
            // Old lists hold no sizes, so the length of an unknown item's data cannot be known and
            // nothing after it could be located.
            if (!target) {
                walk = SMD_ERR_OLD_ITEM;
                break;
            }
            fileSize = target->Size;
            elements = elementCount(target);
            isSigned = target->Type == 0;
        }

        const uint16_t from = newFormat ? first : 0;
        for (uint32_t k = 0; k < count && !smdFailed(walk); ++k) {
            const uint32_t fileChannel = uint32_t(from) + k;
            // Every value of the group is consumed; only the requested channel is written,
            // and a one-channel group goes into the requested channel.
            uint32_t into = fileChannel;
            bool write = target != nullptr;
            // Example: requested channel 1 with a group of channels 0 to 2 stores only the second
            // channel's values, while a group of count 1 is stored in channel 1 whatever channel
            // it names.
            if (channel != 0xFFFF) {
                into = channel;
                write = write && (count == 1 || fileChannel == channel);
            }
            for (uint32_t el = 0; el < elements; ++el) {
                uint32_t v = 0;
                walk = values.value(fileSize, isSigned, &v);
                if (smdFailed(walk)) {
                    break;
                }
                // Surplus file elements are dropped after being read. 0xFFFF means every channel
                // in this interface, and anything larger would be cut to 16 bits in the cast
                // below.
                if (!write || el >= elementCount(target) || into > 0xFFFE) {
                    continue;
                }
                uint32_t t = 0;
                uint32_t d = 0;
                const uint32_t r = m_core->SetItemDataForFile(1, notify, static_cast<uint16_t>(el), &v,
                                                              target, static_cast<uint16_t>(into),
                                                              maskOut, &t, &d);
                if (!smdFailed(r)) {
                    tasks |= t;
                    details |= d;
                }
            }
        }
    }

    uint32_t postTasks = 0;
    uint32_t postDetails = 0;
    // Runs even after a failed walk, since values read before the failure are already in the
    // image.
    const uint32_t post = m_core->RecallPostProcess(&postTasks, &postDetails, maskOut,
                                                    listChunk.version, chunkClass);
    m_core->SetFlg(notify, tasks | postTasks, details | postDetails);
    m_core->MemoryAccessUnlock();
    if (smdFailed(walk)) return walk;
    if (smdFailed(post)) return post;
    return postDetails ? SMD_RECALL_FIXED : 0;
}

// Applies the entries in order under a single lock. The answer is the OR of the individual
// results, so it tells that something was reported but not which entry reported it.
uint32_t CsmdFile::SetItemCollectedData(uint16_t notify, const T_SMD_PRMINFO* list, uint32_t count,
                                        uint32_t maskOut)
{
    if (!m_core || (!list && count != 0)) {
        return SMD_ERR;
    }
    m_core->MemoryAccessLock();
    uint32_t result = 0;
    uint32_t tasks = 0;
    uint32_t details = 0;
    // count is tested before ItemNo, so a list without the 0xFFFF terminator is not read past its
    // end.
    for (uint32_t i = 0; i < count && list[i].ItemNo != 0xFFFF; ++i) {
        const T_SMD_PRMINFO& e = list[i];
        const T_SMD_ITEM* item = e.ItemNo <= SMD_MAX_ITEM_NO ? sup_mixer_smdItemTbl[e.ItemNo] : nullptr;
        if (item && item->AliasNo != 0xFFFF) {
            item = item->AliasNo <= SMD_MAX_ITEM_NO ? sup_mixer_smdItemTbl[item->AliasNo] : nullptr;
        }
        if (!item) {
            continue;
        }
        uint32_t v = e.Value;
        uint32_t t = 0;
        uint32_t d = 0;
        result |= m_core->SetItemDataWithNoLock(1, notify, e.Element, &v, item, e.Channel, maskOut, &t, &d);
        tasks |= t;
        details |= d;
    }
    m_core->SetFlg(notify, tasks, details);
    m_core->MemoryAccessUnlock();
    return result;
}
