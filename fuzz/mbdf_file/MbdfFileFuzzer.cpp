// Reads arbitrary bytes as a block data file, from a file and block by block from memory,
// views every block through every kind, and writes back what read cleanly. A file that read
// cleanly must write back, and the copy must read back to the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "data/FileAccessor.h"
#include "data/MBDF.h"
#include "data/MBDFConsoleDataBlock.h"
#include "data/MBDFFileBlock.h"
#include "data/MBDFFileInfoBlock.h"
#include "data/MBDFPadWavBlock.h"
#include "data/MBDFPresetInfoBlock.h"
#include "data/MBDFSmdChunkDataBlock.h"

using namespace FILECACHE;

namespace {

// Replaces whatever the previous input left at the path. Any failure aborts, because carrying on
// would test stale or truncated bytes. An empty input still creates an empty file.
void spill(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size != 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// Volatile, so the compiler has to keep the accessor calls whose results end up here.
volatile size_t sink;

// Calls the accessors of the file and of each block, offering each block to every kind in turn;
// castBlock yields null where a kind does not apply. It also runs after a failed read, so the
// accessors must cope with whatever state that left.
void viewEverything(MBDF& m)
{
    sink = m.productName().size() + m.fileType().size() + m.productVersion() + m.size();
    for (auto it = m.begin(); it != m.end(); ++it) {
        MBDFAbstractBlock* b = m.block(it);
        sink = b->blockTag().size() + b->blockSubTag().size() + b->isDataCached() + m.offset(it);
        if (auto* k = m.castBlock<MBDFFileInfoBlock>(it)) {
            sink = k->title().size() + k->creationDate().size() + k->creationTime().size() + k->isReadOnly();
        }
        if (auto* k = m.castBlock<MBDFPresetInfoBlock>(it)) {
            sink = k->presetCategory().size() + k->presetName().size() + k->presetType() + k->rating();
        }
        if (auto* k = m.castBlock<MBDFSmdChunkDataBlock>(it)) {
            // The chunk's claimed size comes from the file, so the buffer is capped at one byte
            // more than the data area, enough to reach the refusal without a huge allocation.
            std::vector<uint8_t> chunk(std::min<uint64_t>(k->chunkDataSize(), k->dataSize() + 1));
            sink = k->chunkID().size() + (chunk.empty() ? 0 : k->chunkData(chunk.data(), uint32_t(chunk.size())));
        }
        if (auto* k = m.castBlock<MBDFPadWavBlock>(it)) {
            std::vector<uint8_t> wav;
            sink = size_t(k->padNo()) + k->wavData(wav) + wav.size();
        }
        if (auto* k = m.castBlock<MBDFConsoleDataBlock>(it)) {
            std::string t, c, d, tm, u;
            sink = k->getOptionData(t, c, d, tm, u) + k->title().size() + k->uuid().size();
        }
        if (auto* k = m.castBlock<MBDFFileBlock>(it)) {
            sink = k->fileName().size() + k->attribute() + k->scrambleMask();
        }
    }
}

}  // namespace

// Compares headers first, then the option and data areas. The area lengths are taken from a alone,
// which relies on the headers having matched.
bool sameBlock(const MBDFAbstractBlock& a, const MBDFAbstractBlock& b)
{
    if (std::memcmp(a.fixedHeader().bytes, b.fixedHeader().bytes, MBDFAbstractBlock::kFixedHeaderSize) != 0) {
        return false;
    }
    const auto same = [](const uint8_t* x, const uint8_t* y, uint64_t n) {
        // Empty areas are equal whatever their pointers are. A null area with a non-zero length
        // counts as different even if both are null, so data that was never loaded cannot pass as
        // a match.
        return n == 0 || (x != nullptr && y != nullptr && std::memcmp(x, y, size_t(n)) == 0);
    };
    return same(a.option(), b.option(), a.optionSize(true)) && same(a.data(), b.data(), a.dataSize(true));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string in = fuzzScratch() + "/in";
    const std::string out = fuzzScratch() + "/out";
    spill(in, data, size);

    // Block by block from memory, as a caller holding the bytes would parse them.
    uint32_t at = 0;
    while (at < size) {
        MBDFAbstractBlock block;
        uint32_t consumed = 0;
        if (failed(block.initialize(data + at, uint32_t(size - at), consumed))) {
            // A failed parse must report nothing consumed, so a caller can tell that its position
            // has not moved.
            if (consumed != 0) std::abort();
            break;
        }
        // A successful parse must take at least a fixed header and no more than what remains. The
        // first guarantees that the loop advances; the second keeps size - at from wrapping.
        if (consumed < MBDFAbstractBlock::kFixedHeaderSize || consumed > size - at) std::abort();
        at += consumed;
    }

    MBDF m;
    const MBDFResult r = m.readFile(in.c_str(), true);
    const bool cached = !failed(r);
    // Done before the result is looked at, so files that were rejected partway are viewed too.
    viewEverything(m);
    // Only a clean read that is also valid has to survive the round trip; other inputs end here.
    if (cached && m.isValid()) {
        if (!m.isDataCached()) std::abort();
        if (failed(m.writeFile(out.c_str()))) std::abort();
        uint64_t written = 0;
        // The size on disk must equal the size the model computes for itself, which catches a
        // short write or a wrong total before the copy is read back.
        if (!FileAccessor::size64(out.c_str(), written) || written != m.size()) std::abort();
        MBDF back;
        // The equal block count checked here is what lets the loop below advance both iterators
        // while testing only the first for its end.
        if (failed(back.readFile(out.c_str(), true)) || !back.isValid() || back.blockNum() != m.blockNum()) {
            std::abort();
        }
        // The top and end blocks are reached through their own accessors, so they are compared
        // separately from the blocks the loop walks.
        if (!sameBlock(back.topBlock(), m.topBlock()) || !sameBlock(back.endBlock(), m.endBlock())) std::abort();
        for (auto a = m.begin(), b = back.begin(); a != m.end(); ++a, ++b) {
            if (!sameBlock(**a, **b)) std::abort();
        }
    }
    return 0;
}
