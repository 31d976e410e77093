// Costs of the firmware update on the host: checking the built-in file at every connection,
// framing one update packet, and a whole update against a simulated mixer that answers at
// once (inside the send), so that only the host's own work is measured.
#include <benchmark/benchmark.h>

#include "firmware/FirmwareUpdater.h"
#include "firmware/UpdateDataFile.h"
#include "mixer/protocol/TK46Message.h"
#include "mixer/protocol/TK46MessageTranslator.h"

#include "UdfGenerator.h"
#include "firmware/SimPeer.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// The file image is generated once and kept, and words() turns it into a separate word buffer for
// each load or update. The benchmarks range from parsing that buffer, through encoding a single
// message, to a full run in which an updater talks to a simulated peer over a fake session. The
// full run has no completion callback: it polls the peer's restart count and the updater's state.
const UdfGen::Bytes& builtIn()
{
    static const UdfGen::Bytes bytes = UdfGen::build(UdfGen::builtInGeometry());
    return bytes;
}

std::unique_ptr<unsigned[]> words(const UdfGen::Bytes& bytes)
{
    // The size must be a multiple of four, because the division rounds down while the copy takes
    // every byte: 1024 bytes fit exactly into 256 words.
    std::unique_ptr<unsigned[]> buffer(new unsigned[bytes.size() / 4]);
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    return buffer;
}

void BM_LoadBuiltInFile(benchmark::State& state)
{
    const UdfGen::Bytes& bytes = builtIn();
    for (auto _ : state) {
        // Copying the image is kept out of the timing, so that only load() and the area query
        // count.
        state.PauseTiming();
        auto buffer = words(bytes);
        state.ResumeTiming();
        UDFFile::UpdateDataFile file;
        if (!file.load(buffer, static_cast<unsigned>(bytes.size()))) state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(file.numberOfAreas());
    }
}
BENCHMARK(BM_LoadBuiltInFile)->Unit(benchmark::kMillisecond);

void BM_FrameUpdatePacket(benchmark::State& state)
{
    TK46::TK46MessageTranslator translator;
    std::vector<uint8_t> frame;
    for (auto _ : state) {
        // The message takes ownership of its data, so each round needs a new buffer; allocating
        // and filling it is part of the figure.
        TK46::OwnedBytes data(new uint8_t[256]);
        std::memset(data.get(), 0xA5, 256);
        TK46::TK46UpdateDataRequestMessage m(3, std::move(data), 256);
        // Emptying the vector keeps its capacity, so later rounds can reuse the memory.
        frame.clear();
        translator.encode(m, frame);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_FrameUpdatePacket)->Unit(benchmark::kMicrosecond);

void BM_WholeUpdateAnsweredAtOnce(benchmark::State& state)
{
    using namespace FIRMWAREUPDATE;
    const UdfGen::Bytes& bytes = builtIn();
    const FirmwareUpdater::Versions old{{"MAIN", "V1.00"}};
    for (auto _ : state) {
        FakeSession session;
        SimPeer peer(session, SimPeer::Replies::Inside);
        FirmwareUpdater updater;
        updater.initialize(words(bytes), static_cast<unsigned>(bytes.size()), false);
        updater.setSession(&session);
        updater.setVersion(&old);
        // Either error state ends the wait as well, so a failed update cannot hang the benchmark;
        // the restart count then tells the two outcomes apart. The sleep means a round can be
        // measured 200 microseconds or more too long.
        while (peer.restarts.load() == 0 && updater.state() != OtherErrors && updater.state() != TimeoutError)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (peer.restarts.load() == 0) state.SkipWithError("update failed");
        updater.finalize();
    }
}
BENCHMARK(BM_WholeUpdateAnsweredAtOnce)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
