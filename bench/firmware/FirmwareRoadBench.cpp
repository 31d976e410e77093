// A whole firmware update of the built-in file through the real road: discovery, registrar,
// the connected mixer object and its session over the stand-in driver, and the simulated TK46
// whose loader answers every request at once. The measured time runs from the first metadata
// request on the update-mode connection to the reboot request, so the mixer's restarts and the
// discovery of its new connections stay out of it; what remains is paced by the host alone.
// The counter start_to_back_s gives the whole round, from the start request until the mixer is
// back with the new firmware and its updater has nothing left to write.

#include "e2e/MixerLine.h"

#include "sim/tk46/SimFlashEngine.h"
#include "sim/tk46/SimUsbDevice.h"

#include "firmware/FirmwareUpdater.h"
#include "firmware/FirmwareUpdaterAPI.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <memory>
#include <string>

using namespace e2e;
using FIRMWAREUPDATE::FirmwareUpdaterAPI;

namespace {

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

FIRMWAREUPDATE::eUpdaterState updaterState(FirmwareUpdaterAPI* api)
{
    auto* u = api->updater();
    return u ? u->state() : FIRMWAREUPDATE::Finalized;
}

void BM_WholeUpdateThroughTheRealRoad(benchmark::State& state)
{
    MixerLine line;
    FirmwareUpdaterAPI* api = FirmwareUpdaterAPI::getInstance();
    double startToBack = 0;
    int round = 0;
    for (auto _ : state) {
        TK46Sim::SimFlashEngine engine;
        TK46Sim::SimConfig config;
        config.versions = {{"MAIN", "V1.00"}};
        auto mixer = std::make_unique<TK46Sim::SimUsbDevice>(transport_test::sim(),
                                                             "tk46-fwbench-" + std::to_string(++round), config);
        mixer->mixer().setUpdateEngine(&engine);
        mixer->setRestartPresence(50);
        if (!mixer->plug()
            || !waitUntil([&] { return updaterState(api) == FIRMWAREUPDATE::WaitForAction; }, 30000)
            || !api->updater()->isUpdatable()) {
            state.SkipWithError("no update offered");
            break;
        }
        api->setUpdateRequested(true);
        auto const start = Clock::now();
        if (api->updater()->startUpdating() != 0) {
            state.SkipWithError("update not started");
            break;
        }
        Clock::time_point transferStart;
        bool ok = waitUntil([&] { return engine.counts().metadata > 0; }, 30000);
        transferStart = Clock::now();
        ok = ok && waitUntil([&] { return engine.counts().reboots > 0 || updaterState(api) == FIRMWAREUPDATE::OtherErrors
                                          || updaterState(api) == FIRMWAREUPDATE::TimeoutError; },
                             120000);
        auto const transferEnd = Clock::now();
        ok = ok && engine.counts().reboots == 1;
        ok = ok && waitUntil([&] { return mixer->restarts() == 2 && updaterState(api) == FIRMWAREUPDATE::WaitForAction; },
                             30000);
        auto const back = Clock::now();
        if (!ok || api->updater()->isUpdatable()) {
            state.SkipWithError("update failed");
            break;
        }
        state.SetIterationTime(seconds(transferEnd - transferStart));
        startToBack += seconds(back - start);

        mixer.reset();
        waitUntil([&] { return api->updater() == nullptr; }, 30000);
        api->clearUpdate();
    }
    if (state.iterations() > 0) {
        state.counters["start_to_back_s"] = startToBack / static_cast<double>(state.iterations());
    }
}
BENCHMARK(BM_WholeUpdateThroughTheRealRoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
