// The host's share of a pad transfer, without the mixer's time: framing all six pads for an
// upload, and receiving one pad through the translator into the store.
// The simulator's headers first: they use a name that Qt's headers define as a macro.
#include "sim/tk46/SimPadEngine.h"
#include "sim/tk46/SimSysEx.h"

#include "audio/AudioSampleSynchronizer.h"
#include "audio/BinaryArray.h"
#include "audio/SoundData.h"
#include "audio/SoundDataList.h"
#include "mixer/device/TK46ParameterDB.h"
#include "mixer/protocol/TK46Message.h"
#include "mixer/protocol/TK46MessageTranslator.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <list>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kPadBytes = 480000;

QByteArray padSound(int seed)
{
    QByteArray bytes(kPadBytes, '\0');
    for (uint32_t i = 0; i < kPadBytes; ++i) bytes[static_cast<int>(i)] = static_cast<char>((i * 7 + seed) & 0xFF);
    return bytes;
}

// Every piece of six full pads made and framed as an upload hands them to the session; the
// 50 ms pauses between pieces (about 20 s in all) are the mixer's time, not measured here.
void BM_FrameSixFullPadsForUpload(benchmark::State& state)
{
    std::vector<QByteArray> pads;
    for (int pad = 0; pad < 6; ++pad) pads.push_back(padSound(pad));
    TK46::TK46MessageTranslator translator;
    std::vector<uint8_t> frame;
    for (auto _ : state) {
        size_t bytes = 0;
        for (int pad = 0; pad < 6; ++pad) {
            uint8_t index = 0;
            for (uint32_t at = 0; at < kPadBytes; at += TK46::AudioSampleSynchronizer::kChunkBytes, ++index) {
                std::unique_ptr<TK46::TK46SampleDataMessage> piece(
                    TK46::AudioSampleSynchronizer::makeChunk(static_cast<uint8_t>(pad), index, pads[pad], at));
                frame.clear();
                translator.encode(*piece, frame);
                bytes += frame.size();
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_FrameSixFullPadsForUpload)->Unit(benchmark::kMillisecond);

// A session whose mixer answers at once: the download request is echoed and the pad's
// frames, made by the simulator's own builder, go through the translator to the observer.
class InstantMixer : public Pexa::Communication::ISession {
public:
    explicit InstantMixer(TK46::TK46ParameterDB& db) : m_db(db) {}
    // Between transfers only.
    void setFrames(std::vector<uint8_t> const* frames) { m_frames = frames; }
    std::string const& getDeviceId() const override { return m_id; }
    Pexa::Communication::InterfaceType getInterfaceType() const override
    {
        return Pexa::Communication::InterfaceType::UsbBulk;
    }
    int32_t sendMessage(Pexa::Communication::AbstractMessage* message) override
    {
        std::unique_ptr<Pexa::Communication::AbstractMessage> owned(message);
        auto const* p = dynamic_cast<TK46::TK46WriteParamMessage const*>(message);
        if (p == nullptr || p->itemNumber != 159) return 0;
        uint32_t const value = p->value;
        m_mixer = std::thread([this, value] {
            report(159, value);
            if ((value & 0xFF) != 3) return;
            std::vector<uint8_t> received = *m_frames;
            std::list<Pexa::Communication::AbstractMessage*> messages;
            m_translator.decode(received, messages);
            for (auto* m : messages) {
                if (auto* o = m_observer.load()) o->onReceived(*m);
                delete m;
            }
            report(159, 1);
        });
        m_mixer.detach();
        return 0;
    }
    void registerObserver(Pexa::Communication::ISessionObserver* o) override { m_observer = o; }
    void unregisterObserver(Pexa::Communication::ISessionObserver*) override { m_observer = nullptr; }
    bool isActive() const override { return true; }
    void report(uint16_t item, uint32_t value, uint16_t channel = 0)
    {
        RVariant v;
        v.setUInt32(value);
        if (m_db.getValueType({item, channel}) == RVariant::SINT) v.setInt32(static_cast<int32_t>(value));
        m_db.setValue({item, channel}, v, true, nullptr);
    }

private:
    std::string const m_id = "bench";
    TK46::TK46ParameterDB& m_db;
    std::vector<uint8_t> const* m_frames = nullptr;
    TK46::TK46MessageTranslator m_translator;
    std::atomic<Pexa::Communication::ISessionObserver*> m_observer{nullptr};
    std::thread m_mixer;
};

// From the mixer's first piece to the pad's file written: one full pad received through the
// translator, checked and stored. The worker's rounds are shortened to 1 ms.
void BM_ReceiveAndStoreOneFullPad(benchmark::State& state)
{
    QTemporaryDir dir;
    SoundPadIO::SoundDataList store(dir.path());
    std::atomic<int> stored{0};
    QObject::connect(&store, &SoundPadIO::SoundDataList::listChanged, [&](int) { ++stored; });
    // Two sounds in turn, so that each round's pad differs from what the store holds.
    TK46Sim::Bytes samples[2] = {TK46Sim::Bytes(kPadBytes), TK46Sim::Bytes(kPadBytes)};
    std::vector<uint8_t> frames[2];
    for (int k = 0; k < 2; ++k) {
        for (uint32_t i = 0; i < kPadBytes; ++i) samples[k][i] = static_cast<uint8_t>(i * (11 + k));
        for (uint32_t at = 0, index = 0; at < kPadBytes; at += 7168, ++index) {
            TK46Sim::Bytes const piece(samples[k].begin() + at, samples[k].begin() + std::min(at + 7168, kPadBytes));
            auto const f = TK46Sim::SimSysEx::sampleData(0, static_cast<uint8_t>(index), kPadBytes, piece);
            frames[k].insert(frames[k].end(), f.begin(), f.end());
        }
    }
    TK46::TK46ParameterDB db;
    InstantMixer mixer(db);
    TK46::AudioSampleSynchronizer sync(&store, {1, 1, 20000, 0});
    sync.initialize();
    sync.setSession(&mixer);
    sync.setParameterDB(&db);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int const k = round++ % 2;
        int const before = stored.load();
        while (sync.status() != TK46::Idle) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mixer.setFrames(&frames[k]);
        mixer.report(159, 0);
        mixer.report(151, 2);
        mixer.report(152, TK46Sim::SimPadEngine::checksum(samples[k]));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        state.ResumeTiming();
        mixer.report(159, 1); // the mixer's state settles: the check finds the pad and fetches it
        while (stored.load() == before) std::this_thread::yield();
    }
    sync.setParameterDB(nullptr);
    sync.setSession(nullptr);
    sync.finalize();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}
BENCHMARK(BM_ReceiveAndStoreOneFullPad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The store's share alone: one full pad written through the safe save (every write, flush
// and sync of the file and its folder), as a download ends.
void BM_StoreOneFullPad(benchmark::State& state)
{
    QTemporaryDir dir;
    SoundPadIO::SoundDataList store(dir.path());
    SoundPadIO::SoundData data;
    data.pcm()->setData(padSound(3));
    data.setFormat(TK46::AudioSampleSynchronizer::padFormat());
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.apply(0, &data));
    }
}
BENCHMARK(BM_StoreOneFullPad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
