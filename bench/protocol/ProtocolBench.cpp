// Costs of the mixer translator on the paths the session's worker runs.
#include <benchmark/benchmark.h>

#include <list>
#include <vector>

#include "mixer/model/CsmdApi.h"
#include "mixer/model/SmdChunkLists.h"
#include "mixer/protocol/TK46MessageTranslator.h"

using namespace TK46;
using Pexa::Communication::AbstractMessage;

namespace {

// Takes an rvalue so that callers can pass a temporary message. A new translator is made for each
// call, so no state carries over from one frame to the next.
std::vector<uint8_t> encodeOne(TK46Message&& m)
{
    TK46MessageTranslator t;
    std::vector<uint8_t> out;
    t.encode(m, out);
    return out;
}

OwnedBytes filled(size_t n)
{
    OwnedBytes p(new uint8_t[n]);
    // The pattern runs over the whole byte range, including values above 127 that do not fit a
    // 7-bit data byte: index 0 gives 7, index 8 gives 255 and index 9 wraps to 30.
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(i * 31 + 7);
    return p;
}

// The decoded messages belong to the caller, so they are deleted before the list drops its
// pointers.
void drain(std::list<AbstractMessage*>& list)
{
    for (auto* m : list) delete m;
    list.clear();
}

void BM_EncodeParameterChange(benchmark::State& state)
{
    TK46MessageTranslator t;
    std::vector<uint8_t> out;
    out.reserve(64);
    uint32_t v = 0;
    for (auto _ : state) {
        // The message is built inside the loop, so its construction counts towards the encoding
        // time. The changing value keeps the frames from being identical.
        TK46WriteParamMessage m(42, 1, 0, ++v);
        out.clear();
        t.encode(m, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeParameterChange);

// Whole parameter-change frames filling at most bytes; frames says how many.
std::vector<uint8_t> parameterChangeStream(size_t bytes, size_t& frames)
{
    std::vector<uint8_t> stream;
    frames = 0;
    // Another frame is added only while 22 bytes are still free, so the limit holds as long as one
    // frame takes no more than that. For a limit of 1024 the last frame is added at a size of 1002
    // or less.
    while (stream.size() + 22 <= bytes) {
        // The first argument cycles through 0 to 314, so consecutive frames differ.
        const auto f = encodeOne(TK46WriteParamMessage(static_cast<uint32_t>(frames % 315), 0, 0, 5));
        stream.insert(stream.end(), f.begin(), f.end());
        ++frames;
    }
    return stream;
}

// A 10 KB receive buffer of parameter changes decoded in one call: cost per frame must not
// grow with the buffer.
void BM_DecodeParameterChanges(benchmark::State& state)
{
    size_t frames = 0;
    const std::vector<uint8_t> stream = parameterChangeStream(static_cast<size_t>(state.range(0)), frames);
    TK46MessageTranslator t;
    std::list<AbstractMessage*> list;
    std::vector<uint8_t> rx;
    for (auto _ : state) {
        // decode() takes the buffer by non-const reference, so each pass starts from a fresh copy.
        // Copying and the deletion in drain() are part of the measured time.
        rx = stream;
        t.decode(rx, list);
        // Compares with the number of frames put in, so a decoder that drops some cannot pass as a
        // fast one.
        if (list.size() != frames) state.SkipWithError("frames lost");
        drain(list);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
// If the cost per frame is flat, the items per second stay about equal from 1 KB to 60 KB.
BENCHMARK(BM_DecodeParameterChanges)->Arg(1 << 10)->Arg(10 << 10)->Arg(60 << 10);

// The same stream as the session decodes it: each message handed to the observers in turn.
void BM_DecodeParameterChangesInPlace(benchmark::State& state)
{
    size_t frames = 0;
    const std::vector<uint8_t> stream = parameterChangeStream(static_cast<size_t>(state.range(0)), frames);
    TK46MessageTranslator t;
    std::vector<uint8_t> rx;
    rx.reserve(stream.size());
    size_t seen = 0;
    // The visitor gets a reference and owns nothing, so no list is filled and nothing needs
    // deleting. It is wrapped in its function type once, outside the loop.
    const Pexa::Communication::IMessageTranslator::MessageVisitor count = [&seen](const AbstractMessage&) { ++seen; };
    for (auto _ : state) {
        // Reuses the reserved storage, so refilling the buffer costs a copy but no allocation.
        rx.assign(stream.begin(), stream.end());
        seen = 0;
        t.decodeEach(rx, count);
        if (seen != frames) state.SkipWithError("frames lost");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frames));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_DecodeParameterChangesInPlace)->Arg(1 << 10)->Arg(10 << 10)->Arg(60 << 10);

void BM_DecodeMeterIndication(benchmark::State& state)
{
    std::vector<uint8_t> frame = {0xF0, Protocol::kMakerId, 0x10, 0x3E, 0x14, 0x02, 0x03};
    // Seven header bytes, 53 groups of four and the end byte make a frame of 220 bytes.
    for (int k = 0; k < 53; ++k) frame.insert(frame.end(), {0x7F, 0x76, 0x00, 0x00});
    frame.push_back(0xF7);
    TK46MessageTranslator t;
    std::list<AbstractMessage*> list;
    std::vector<uint8_t> rx;
    for (auto _ : state) {
        rx = frame;
        t.decode(rx, list);
        drain(list);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeMeterIndication);

// The "Comm" chunk of a mixer at defaults, as the mixer sends it in its dump.
std::vector<uint8_t> commChunk()
{
    static std::vector<uint8_t> image(SMD_MIXER_SIZE);
    CsmdApi model(smd_GetMixerAdr(), image.data(), SMD_MIXER_SIZE, 1);
    const T_FILE_ITEM* list = smd_model_GetChunkItems("Comm");
    uint32_t size = 0;
    // The size is asked for first and the buffer made to fit. Both calls must get the same
    // version, list and mask, or the size would not belong to the data.
    model.GetCnvFileDataSize(&size, SMD_FORMAT_VERSION, list, 0xFFFF);
    std::vector<uint8_t> file(size);
    model.GetCnvFileData(file.data(), size, "Comm", 0, SMD_FORMAT_VERSION, list, 0xFFFF);
    return file;
}

// Decode, unpack and checksum of a whole dump frame: the real "Comm" chunk (argument 0) and
// the most a dump frame can carry (14329 bytes).
void BM_DecodeDump(benchmark::State& state)
{
    std::vector<uint8_t> chunk = state.range(0) ? std::vector<uint8_t>(static_cast<size_t>(state.range(0)), 0x5A)
                                                : commChunk();
    OwnedBytes data(new uint8_t[chunk.size()]);
    std::copy(chunk.begin(), chunk.end(), data.get());
    // The byte array moves into the message, while the length is read from chunk, which is left
    // intact. The cast to 16 bits is exact for the largest argument, 14329.
    const auto frame = encodeOne(
        TK46WriteParamsMessage(Protocol::kParameterSetDataId, std::move(data), static_cast<uint16_t>(chunk.size())));
    for (auto _ : state) {
        // Cleared on every pass so that a refused frame is seen as null and not as the pointer
        // from the pass before. The decoded message is the caller's to delete.
        TK46Message* m = nullptr;
        TK46MessageTranslator::sysEx2Message(frame.data(), static_cast<uint32_t>(frame.size()), m);
        if (m == nullptr) state.SkipWithError("dump refused");
        delete m;
    }
    state.counters["chunk_bytes"] = static_cast<double>(chunk.size());
    // Counts the bytes of the encoded frame, not of the chunk inside it; the chunk_bytes counter
    // gives the latter.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(BM_DecodeDump)->Arg(0)->Arg(14329);

void BM_Pack(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    const OwnedBytes in = filled(n);
    // packedLength() gives the room that packing n bytes needs. The buffer is reused, so no
    // allocation is timed.
    std::vector<uint8_t> out(TK46MessageTranslator::packedLength(n));
    for (auto _ : state) {
        uint32_t length = 0;
        uint32_t sum = 0;
        TK46MessageTranslator::encodeNibbleDataBlock(in.get(), static_cast<uint32_t>(n), out.data(), length, sum);
        benchmark::DoNotOptimize(sum);
    }
    // Counts unpacked bytes, as BM_Unpack does, which makes the two rates comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_Pack)->Arg(7168)->Arg(1 << 20);

void BM_Unpack(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    const OwnedBytes in = filled(n);
    std::vector<uint8_t> packed(TK46MessageTranslator::packedLength(n));
    uint32_t length = 0;
    uint32_t sum = 0;
    // Packs once outside the loop; the length it reports is what the decoder is given on every
    // pass.
    TK46MessageTranslator::encodeNibbleDataBlock(in.get(), static_cast<uint32_t>(n), packed.data(), length, sum);
    for (auto _ : state) {
        // The decoder returns its result in a new array that the caller frees with delete[], so
        // allocation and release are part of the time.
        uint8_t* out = nullptr;
        uint32_t size = 0;
        uint8_t s = 0;
        TK46MessageTranslator::decodeNibbleDataBlock(packed.data(), length, out, size, s);
        delete[] out;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_Unpack)->Arg(7168)->Arg(1 << 20);

} // namespace
