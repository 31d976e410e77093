// Latencies of the whole road against the simulated mixer behind the stand-in driver: an edit
// until its frame has changed the simulator's image, with every accessor the screens make
// alive, paced like a slider drag (1/120 s) and back to back; a front-panel change until the
// screens' signal on the GUI thread, which sleeps in its event loop meanwhile; plug-in until
// the database equals the simulator's image (and, as registered_p50_us, until the mixer object
// is registered); and the cost of one poll of all 53 meters.
// The latency benchmarks report the median and the 99th percentile as counters (p50_us,
// p99_us); the edit road also reports what setCurrent costs the GUI thread, in wall time and in
// the thread's own CPU time (setCurrent_cpu_), which leaves out time spent descheduled; the
// front-panel road also reports the process's CPU time per change (cpu_), which a busy machine
// hardly moves. TK_BENCH_CPUS pins the process to a list of cores.

#include "e2e/MixerLine.h"

#include "framework/interfaces/RQMeterDataAccessorImplFactory.h"
#include "framework/interfaces/RQParameterAccessorImplFactory.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>

using namespace e2e;

namespace {

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// CPU time of the whole process (every thread of the road, the simulator's included).
double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU time of the calling thread: what a call itself costs, without the time the thread
// spent descheduled meanwhile.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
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

// Median and 99th percentile of samples in microseconds, as counters named prefix_p50_us and
// prefix_p99_us.
void reportPercentiles(benchmark::State& state, std::vector<double> samples, std::string const& prefix)
{
    if (samples.empty()) {
        return;
    }
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) { return samples[std::min(samples.size() - 1, static_cast<size_t>(q * samples.size()))]; };
    state.counters[prefix + "p50_us"] = at(0.50) * 1e6;
    state.counters[prefix + "p99_us"] = at(0.99) * 1e6;
}

// One accessor per parameter id, each with a listener, as the screens hold them.
struct AllAccessors {
    std::vector<std::unique_ptr<RQParameterAccessorAbstractImpl>> items;
    int changes = 0;

    AllAccessors()
    {
        for (int id = 0; id < RQParamID::NumberOfIDs; ++id) {
            std::unique_ptr<RQParameterAccessorAbstractImpl> a(
                RQParameterAccessorImplFactory::createRQImpl(QString(MixerLine::kId), static_cast<RQParamID::ID>(id)));
            if (a) {
                QObject::connect(a.get(), &RQParameterAccessorAbstractImpl::currentChanged, [this](int) { ++changes; });
                items.push_back(std::move(a));
            }
        }
    }
    RQParameterAccessorAbstractImpl* find(int id) const
    {
        return id < static_cast<int>(items.size()) ? items[static_cast<size_t>(id)].get() : nullptr;
    }
};

// Argument: the spacing of the edits in microseconds; 0 sends them back to back.
void BM_EditToFrameAtSimulator(benchmark::State& state)
{
    Connected c;
    AllAccessors all;
    RQParameterAccessorAbstractImpl* pan = all.find(3);
    if (!c.ok || pan == nullptr || all.items.size() != static_cast<size_t>(RQParamID::NumberOfIDs)) {
        state.SkipWithError("no connected mixer");
        return;
    }
    auto const spacing = std::chrono::microseconds(state.range(0));
    std::vector<double> road;
    std::vector<double> call;
    std::vector<double> callCpu;
    int value = -30;
    auto next = Clock::now();
    for (auto _ : state) {
        if (spacing.count() > 0) {
            // The GUI thread idles between the steps of a drag.
            next += spacing;
            QCoreApplication::processEvents();
            std::this_thread::sleep_until(next);
        }
        value = value == -30 ? -31 : -30;
        uint64_t writes = c.line.mixer.hostParamWrites();
        auto const start = Clock::now();
        double const cpuStart = threadCpuSeconds();
        pan->setCurrent(value, RQParameterAccessorEnums::Value, 0, true);
        double const cpuCalled = threadCpuSeconds();
        auto const called = Clock::now();
        // Watches the simulator's lock-free count of written changes and reads the image only
        // once it moved: spinning on the image itself would take the simulator's lock over and
        // over and hold up the very write being timed. At drag pace the GUI thread sleeps
        // meanwhile, as it does in the program once the edit is handed on, and the simulator
        // tells when it wrote: spinning here held a core that the kernel may have put the
        // road's woken threads on, and they waited there for the spinner's time slice
        // (milliseconds). Back to back it keeps the core, as a flood of edits does.
        Clock::time_point done;
        for (;;) {
            uint64_t const now = c.line.mixer.hostParamWrites();
            if (now == writes) {
                if (spacing.count() > 0) {
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                }
                continue;
            }
            done = Clock::time_point(std::chrono::nanoseconds(c.line.mixer.lastHostParamWriteNs()));
            writes = now;
            uint32_t seen = 0;
            if (c.line.mixer.param(3, 0, seen) && static_cast<int32_t>(seen) == value) {
                break;
            }
        }
        state.SetIterationTime(seconds(done - start));
        road.push_back(seconds(done - start));
        call.push_back(seconds(called - start));
        callCpu.push_back(cpuCalled - cpuStart);
    }
    reportPercentiles(state, road, "");
    reportPercentiles(state, call, "setCurrent_");
    reportPercentiles(state, callCpu, "setCurrent_cpu_");
    state.counters["accessors"] = static_cast<double>(all.items.size());
}
BENCHMARK(BM_EditToFrameAtSimulator)
    ->Arg(1000000 / 120)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

void BM_SimulatorChangeToCurrentChanged(benchmark::State& state)
{
    Connected c;
    AllAccessors all;
    RQParameterAccessorAbstractImpl* p48v = all.find(5);
    if (!c.ok || p48v == nullptr) {
        state.SkipWithError("no connected mixer");
        return;
    }
    QEventLoop loop;
    QObject::connect(p48v, &RQParameterAccessorAbstractImpl::currentChanged, &loop, [&](int) { loop.quit(); });
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer settle;
    settle.setSingleShot(true);
    settle.setTimerType(Qt::PreciseTimer);
    QObject::connect(&settle, &QTimer::timeout, &loop, &QEventLoop::quit);
    std::vector<double> samples;
    std::vector<double> cpu;
    uint32_t value = 0;
    for (auto _ : state) {
        // Let everything settle asleep in the event loop (not spinning, which would compete
        // with the road's threads for the cores), so that each change finds the GUI thread
        // asleep.
        settle.start(5);
        loop.exec();
        value ^= 1u;
        int const before = all.changes;
        timeout.start(2000);
        double const cpuStart = processCpuSeconds();
        auto const start = Clock::now();
        c.line.mixer.setParam(0, 1, value);
        loop.exec();
        auto const elapsed = Clock::now() - start;
        cpu.push_back(processCpuSeconds() - cpuStart);
        timeout.stop();
        if (all.changes == before) {
            state.SkipWithError("the change never arrived");
            return;
        }
        state.SetIterationTime(seconds(elapsed));
        samples.push_back(seconds(elapsed));
    }
    reportPercentiles(state, samples, "");
    reportPercentiles(state, cpu, "cpu_");
}
// Many samples: single changes meet a shared machine's scheduling noise, and the median of a
// few hundred still moved by a factor of several from run to run.
BENCHMARK(BM_SimulatorChangeToCurrentChanged)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Notes when the connected mixer's object enters the registry: the loop that waits for it
// runs whatever else is due before it looks, which is not part of the registration.
struct RegisteredAt : Pexa::IDeviceRegistryObserver {
    Clock::time_point at{};
    void onDeviceAdded(std::shared_ptr<Pexa::AbstractDevice> device) override
    {
        if (device->id() == MixerLine::kId) {
            at = Clock::now();
        }
    }
    void onDeviceRemoved(std::shared_ptr<Pexa::AbstractDevice>) override {}
    void onRegistryDestroyed(Pexa::DeviceRegistry*) override {}
};

void BM_AttachToSynchronised(benchmark::State& state)
{
    MixerLine line;
    // Values away from the defaults, so that the dump has something to change.
    line.mixer.setParam(3, 0, 17);
    line.mixer.setParam(70, 0, 777);
    RegisteredAt added;
    line.registry->observers().add(&added);
    // Plug-in until the mixer object is in the registry, the first step of the attach.
    std::vector<double> registered;
    for (auto _ : state) {
        auto const start = Clock::now();
        auto device = line.plugAndWait();
        registered.push_back(seconds(added.at - start));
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
    line.registry->observers().remove(&added);
    reportPercentiles(state, registered, "registered_");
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
    // TK_BENCH_CPUS=2,3 keeps every thread (each inherits it) on those cores, so that the
    // latencies do not depend on where the scheduler happens to place the road's threads.
    if (char const* cpus = std::getenv("TK_BENCH_CPUS")) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (char const* p = cpus; *p != '\0';) {
            char* end = nullptr;
            long const n = std::strtol(p, &end, 10);
            if (end == p) {
                break;
            }
            if (n >= 0 && n < CPU_SETSIZE) {
                CPU_SET(static_cast<int>(n), &set);
            }
            p = *end == ',' ? end + 1 : end;
        }
        if (CPU_COUNT(&set) == 0 || sched_setaffinity(0, sizeof set, &set) != 0) {
            std::fprintf(stderr, "TK_BENCH_CPUS=%s: cannot pin to those cores\n", cpus);
        }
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
