// Latencies of the whole road against the simulated mixer behind the stand-in driver: an edit
// until its frame has changed the simulator's image; a front-panel change until the screens'
// signal on the GUI thread; plug-in until the database equals the simulator's image; and the
// cost of one poll of all 53 meters.

#include "e2e/MixerLine.h"

#include "framework/interfaces/RQMeterDataAccessorImplFactory.h"
#include "framework/interfaces/RQParameterAccessorImplFactory.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <memory>
#include <vector>

using namespace e2e;

namespace {

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

std::vector<uint8_t> simComm(TK46Sim::SimTK46& mixer)
{
    std::vector<uint8_t> file;
    mixer.withImage([&](TK46Sim::SimImage& image) { file = image.chunkFile("Comm"); });
    return file;
}

bool synchronised(MixerLine& line, TK46::TK46Device& device)
{
    return device.parameterDB().getChunkData("Comm") == simComm(line.mixer);
}

struct Connected {
    MixerLine line;
    std::shared_ptr<TK46::TK46Device> device;
    bool ok = false;

    Connected()
    {
        device = line.plugAndWait();
        ok = device && waitUntil([&] { return synchronised(line, *device); }, 10000);
    }
};

void BM_EditToFrameAtSimulator(benchmark::State& state)
{
    Connected c;
    std::unique_ptr<RQParameterAccessorAbstractImpl> pan(
        RQParameterAccessorImplFactory::createRQImpl(QString(MixerLine::kId), static_cast<RQParamID::ID>(3)));
    if (!c.ok || !pan) {
        state.SkipWithError("no connected mixer");
        return;
    }
    int value = -30;
    for (auto _ : state) {
        value = value == -30 ? -31 : -30;
        auto const start = Clock::now();
        pan->setCurrent(value, RQParameterAccessorEnums::Value, 0, true);
        uint32_t seen = 0;
        while (!(c.line.mixer.param(3, 0, seen) && static_cast<int32_t>(seen) == value)) {
        }
        state.SetIterationTime(seconds(Clock::now() - start));
    }
}
BENCHMARK(BM_EditToFrameAtSimulator)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_SimulatorChangeToCurrentChanged(benchmark::State& state)
{
    Connected c;
    std::unique_ptr<RQParameterAccessorAbstractImpl> p48v(
        RQParameterAccessorImplFactory::createRQImpl(QString(MixerLine::kId), static_cast<RQParamID::ID>(5)));
    if (!c.ok || !p48v) {
        state.SkipWithError("no connected mixer");
        return;
    }
    int changes = 0;
    QObject::connect(p48v.get(), &RQParameterAccessorAbstractImpl::currentChanged, [&](int) { ++changes; });
    uint32_t value = 0;
    for (auto _ : state) {
        value ^= 1u;
        int const before = changes;
        auto const start = Clock::now();
        c.line.mixer.setParam(0, 1, value);
        while (changes == before) {
            QCoreApplication::processEvents();
        }
        state.SetIterationTime(seconds(Clock::now() - start));
    }
}
BENCHMARK(BM_SimulatorChangeToCurrentChanged)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_AttachToSynchronised(benchmark::State& state)
{
    MixerLine line;
    // Values away from the defaults, so that the dump has something to change.
    line.mixer.setParam(3, 0, 17);
    line.mixer.setParam(70, 0, 777);
    for (auto _ : state) {
        auto const start = Clock::now();
        auto device = line.plugAndWait();
        bool const ok = device && waitUntil([&] { return synchronised(line, *device); }, 10000);
        auto const elapsed = Clock::now() - start;
        if (!ok) {
            state.SkipWithError("the database never matched the simulator");
            return;
        }
        state.SetIterationTime(seconds(elapsed));
        device.reset();
        line.unplug();
        waitUntil([&] { return line.virtualMixer() != nullptr && line.connected() == nullptr; });
        spin(50);
    }
}
BENCHMARK(BM_AttachToSynchronised)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MeterPollAll53(benchmark::State& state)
{
    Connected c;
    std::vector<std::unique_ptr<RQMeterDataAccessorAbstractImpl>> meters;
    for (int id = 0; id < RQMeterID::NumberOfIDs; ++id) {
        meters.emplace_back(
            RQMeterDataAccessorImplFactory::createRQImpl(QString(MixerLine::kId), static_cast<RQMeterID::ID>(id)));
    }
    if (!c.ok || meters.back() == nullptr) {
        state.SkipWithError("no connected mixer");
        return;
    }
    waitUntil([&] { return c.line.mixer.stats().meterFramesSent > 2; });
    for (auto _ : state) {
        for (auto const& meter : meters) {
            benchmark::DoNotOptimize(meter->current(RQMeterDataAccessorEnums::Normalized, 0));
            benchmark::DoNotOptimize(meter->peak(0));
        }
    }
}
BENCHMARK(BM_MeterPollAll53)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (!transport_test::loadSimDriver()) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    USBBULK::UsbBulkProxy::instance().finalize();
    return 0;
}
