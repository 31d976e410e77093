// Hands arbitrary option and data areas to every block kind and calls each reader and the
// setters that rewrite an area from what they read. Input: u16 option length, the option,
// the data. The areas are copied into blocks of exactly their size, so a read past either
// shows as a sanitizer report.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../mbdf_file/FuzzScratch.h"
#include "data/MBDFConsoleDataBlock.h"
#include "data/MBDFFileBlock.h"
#include "data/MBDFFileInfoBlock.h"
#include "data/MBDFPadWavBlock.h"
#include "data/MBDFPresetInfoBlock.h"
#include "data/MBDFSmdChunkDataBlock.h"
#include "data/MBDFTopBlock.h"

using namespace FILECACHE;

namespace {

// Writes to a volatile cannot be optimised away, so the reader results stored here have to be
// computed.
volatile size_t sink;

// Builds one well-formed block around arbitrary contents: a 36-byte header with the tag at offset
// 0 and the two sizes at 24 and 28, then the option and the data, each zero-padded to a multiple
// of four. The sizes in the header are the unpadded ones.
std::vector<uint8_t> rawBlock(const char* tag, const uint8_t* option, uint32_t optionSize, const uint8_t* data,
                              uint32_t dataSize)
{
    std::vector<uint8_t> b(36, 0);
    std::memcpy(b.data(), tag, std::strlen(tag));
    for (int i = 0; i < 4; ++i) {
        // Sizes are stored most significant byte first: an option size of 0x0102 becomes 00 00 01
        // 02 at offsets 24 to 27.
        b[24 + i] = uint8_t(optionSize >> (24 - 8 * i));
        b[28 + i] = uint8_t(dataSize >> (24 - 8 * i));
    }
    b.insert(b.end(), option, option + optionSize);
    // The outer remainder keeps an already aligned area from gaining four bytes: a size of 5 adds
    // 3, a size of 8 adds none.
    b.resize(b.size() + (4 - optionSize % 4) % 4, 0);
    b.insert(b.end(), data, data + dataSize);
    b.resize(b.size() + (4 - dataSize % 4) % 4, 0);
    return b;
}

// Parses the block as the given kind, then hands it to the readers. Each call builds its own block
// from the input, so a setter run on one kind cannot affect the next.
template <typename Kind, typename Readers>
void exercise(const uint8_t* option, uint32_t optionSize, const uint8_t* data, uint32_t dataSize, Readers readers)
{
    const std::vector<uint8_t> raw = rawBlock(Kind::kTag, option, optionSize, data, dataSize);
    // Exactly-sized copy: nothing may be read beyond it.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[raw.size()]);
    std::memcpy(exact.get(), raw.data(), raw.size());
    // Declared after the buffer and therefore destroyed before it, so the bytes are still there
    // for as long as the block exists.
    Kind k;
    uint32_t consumed = 0;
    // The framing is correct whatever the option and data contain, so a refusal, or a consumed
    // count that leaves out the padding, counts as a finding.
    if (failed(k.initialize(exact.get(), uint32_t(raw.size()), consumed))) std::abort();
    if (consumed != raw.size()) std::abort();
    sink = k.isValid() + k.isDataCached() + k.size();
    readers(k);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    uint32_t optionSize = (uint32_t(data[0]) << 8) | data[1];
    data += 2;
    size -= 2;
    // The length is clipped to what is left, so the option may take everything: a stated 5 with 3
    // bytes remaining gives a 3-byte option and empty data.
    if (optionSize > size) optionSize = uint32_t(size);
    const uint8_t* option = data;
    const uint8_t* rest = data + optionSize;
    const uint32_t restSize = uint32_t(size - optionSize);

    exercise<MBDFTopBlock>(option, optionSize, rest, restSize, [](MBDFTopBlock& k) {
        // Reading index 15 requires a non-null uuid to point at 16 readable bytes or more.
        sink = k.productName().size() + k.productVersion() + (k.uuid() != nullptr ? k.uuid()[15] : 0);
    });
    exercise<MBDFFileInfoBlock>(option, optionSize, rest, restSize, [](MBDFFileInfoBlock& k) {
        sink = k.title().size() + k.creationDate().size() + k.creationTime().size() + k.isHiddenFile() +
               k.isReadOnly();
    });
    exercise<MBDFPresetInfoBlock>(option, optionSize, rest, restSize, [](MBDFPresetInfoBlock& k) {
        sink = k.presetCategory().size() + k.presetName().size() + k.presetType() + k.rating();
        // The setter may refuse, for instance when the option is too short, but once it reports
        // success the new value must read back.
        if (!failed(k.setRating(7)) && k.rating() != 7) std::abort();
    });
    exercise<MBDFSmdChunkDataBlock>(option, optionSize, rest, restSize, [](MBDFSmdChunkDataBlock& k) {
        // One byte more than the data can hold is enough to reach the refusal.
        const uint64_t n = std::min<uint64_t>(k.chunkDataSize(), k.dataSize() + 1);
        // The size the chunk claims is arbitrary input, so the cap also bounds this allocation:
        // with 10 data bytes, a claim of gigabytes allocates 11.
        std::vector<uint8_t> chunk(n);
        const MBDFResult r = chunk.empty() ? 0 : k.chunkData(chunk.data(), uint32_t(chunk.size()));
        // A successful read must be backed by the data area, which needs 24 bytes besides the
        // chunk: 100 chunk bytes require at least 124.
        if (!chunk.empty() && !failed(r) && k.dataSize() < chunk.size() + 24) std::abort();
        sink = k.chunkID().size() + r;
    });
    exercise<MBDFPadWavBlock>(option, optionSize, rest, restSize, [](MBDFPadWavBlock& k) {
        std::vector<uint8_t> wav;
        sink = size_t(k.padNo()) + k.wavData(wav) + wav.size();
    });
    exercise<MBDFConsoleDataBlock>(option, optionSize, rest, restSize, [](MBDFConsoleDataBlock& k) {
        std::string t, c, d, tm, u;
        const MBDFResult r = k.getOptionData(t, c, d, tm, u);
        // When the option parses, its two variable texts and 60 further bytes must account for it
        // exactly: a 5-byte title and a 7-byte comment mean an option of 72.
        if (!failed(r) && t.size() + c.size() + 60 != k.optionSize()) std::abort();
        sink = r + k.title().size() + k.userComment().size() + k.creationDate().size() + k.creationTime().size() +
               k.uuid().size();
        if (!failed(k.setTitle("title")) && k.title() != "title") std::abort();
        sink = k.setComment("comment");
    });
    exercise<MBDFFileBlock>(option, optionSize, rest, restSize, [](MBDFFileBlock& k) {
        const std::string name = k.fileName();
        // A non-empty name must fit in the option together with 8 other bytes, otherwise it was
        // read from beyond the area.
        if (!name.empty() && name.size() + 8 > k.optionSize()) std::abort();
        sink = name.size() + k.attribute() + k.scrambleMask() + k.isDir() + k.isCompressed();
        // Only a block that reports itself valid is obliged to accept new attributes; for others a
        // refusal is fine and the call is not made.
        if (k.isValid() && failed(k.setAttribute(true, false, true))) std::abort();
    });
    return 0;
}
