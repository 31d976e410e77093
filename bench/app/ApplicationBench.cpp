// The application as a user meets it, measured from outside: its CPU time over a stretch of
// wall time, read from /proc, offline (no mixer) and online with a simulated TK46 attached
// and its meters streaming, once with the alert that the mixer came online left open and once
// with it dismissed for good; the same for the floor under the online figures, a bare Qt Quick
// window redrawing as many meter bars at the meters' rate; and how long scripts/run takes, with
// nothing to rebuild, until the application's program is running; and a bare Qt Quick window
// of the same size, which should cost nothing idle. The programs run in fresh user folders
// and are given a few seconds to settle before the CPU is measured. They run offscreen, or on
// the X display in DISPLAY with TK_BENCH_QPA=xcb (bench/app/display.sh runs every row so).
// TK_BENCH_CPU_SECONDS shortens or lengthens the measured stretch (30 s), TK_BENCH_SETTLE_SECONDS
// the wait before it (5 s; a loaded machine starts the program slower); TK_BENCH_APP_PROGRAM
// measures another build of the program (an older one, side by side with this one).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string program()
{
    char const* other = std::getenv("TK_BENCH_APP_PROGRAM");
    return other && *other ? std::string(other) : std::string(TK_BENCH_APP);
}

// utime + stime of a process in clock ticks; -1 when it is gone.
long long cpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) {
        return -1;
    }
    // The command name may hold spaces: the fields after it start behind the last ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::atoll(field.c_str());
        if (i == 15) stime = std::atoll(field.c_str());
    }
    return utime + stime;
}

std::string exeOf(pid_t pid)
{
    char buffer[4096];
    ssize_t const n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
}

std::vector<std::string> environment(std::string const& home)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        env.emplace_back(*e);
    }
    char const* qpa = std::getenv("TK_BENCH_QPA");
    env.push_back(std::string("QT_QPA_PLATFORM=") + (qpa && *qpa ? qpa : "offscreen"));
    env.push_back("XDG_CONFIG_HOME=" + home + "/config");
    env.push_back("XDG_DATA_HOME=" + home + "/data");
    return env;
}

pid_t spawn(std::vector<std::string> args, std::vector<std::string> env)
{
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0 ? pid : -1;
}

// Fresh user folders; the quit question is off, and with alertDismissed so is the alert that a
// mixer came online, as for a user who ticked its "don't show again": the steady state, with no
// dimming layer over the window that every meter frame is blended under.
std::string freshHome(bool alertDismissed = false)
{
    char dir[] = "/tmp/tk_cpu_bench_XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        return {};
    }
    std::string const home(dir);
    std::string const config = home + "/config/Ruvaka";
    std::system(("mkdir -p '" + config + "' '" + home + "/data'").c_str());
    std::ofstream(config + "/TKController.conf")
        << "[General]\nskipCloseConfirmOnOffline=true\n" << (alertDismissed ? "skipDeviceConnectionAlert=true\n" : "");
    return home;
}

int secondsFrom(char const* name, int fallback)
{
    char const* secondsEnv = std::getenv(name);
    return secondsEnv ? std::max(1, std::atoi(secondsEnv)) : fallback;
}

// Starts the program, lets it settle and reports its CPU over the next stretch as a
// share of one core; false (with the error given to the state) when it did not run throughout.
bool measureCpu(benchmark::State& state, std::vector<std::string> const& args, std::vector<std::string> const& env)
{
    pid_t const pid = spawn(args, env);
    if (pid < 0) {
        state.SkipWithError("the program did not start");
        return false;
    }
    std::this_thread::sleep_for(std::chrono::seconds(secondsFrom("TK_BENCH_SETTLE_SECONDS", 5)));
    long long const before = cpuTicks(pid);
    auto const start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(secondsFrom("TK_BENCH_CPU_SECONDS", 30)));
    long long const after = cpuTicks(pid);
    double const wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stop(pid);
    if (before < 0 || after < 0) {
        state.SkipWithError("the program ended early");
        return false;
    }
    double const cpu = static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK));
    state.SetIterationTime(wall);
    state.counters["cpu_pct_of_one_core"] = 100.0 * cpu / wall;
    return true;
}

void BM_ApplicationCpu(benchmark::State& state)
{
    bool const online = state.range(0) != 0;
    bool const alertDismissed = state.range(1) != 0;
    for (auto _ : state) {
        std::string const home = freshHome(alertDismissed);
        std::vector<std::string> env = environment(home);
        if (online) {
            env.push_back("TK46_USBSIM_ATTACH=1");
            env.push_back(std::string("TK46_USBSIM_MODEL=") + TK_BENCH_SIM_MODEL);
        }
        bool const measured = measureCpu(state, {program()}, env);
        std::system(("rm -rf '" + home + "'").c_str());
        if (!measured) {
            return;
        }
    }
}
BENCHMARK(BM_ApplicationCpu)
    ->ArgNames({"online", "alert_dismissed"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The floor on this machine: a bare Qt Quick window redrawing as many bars at the meters' rate.
void BM_MeterFloorCpu(benchmark::State& state)
{
    for (auto _ : state) {
        std::string const home = freshHome();
        bool const measured = measureCpu(state, {TK_BENCH_METER_FLOOR}, environment(home));
        std::system(("rm -rf '" + home + "'").c_str());
        if (!measured) {
            return;
        }
    }
}
BENCHMARK(BM_MeterFloorCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The same window with nothing in it and nothing moving: what an idle window costs here.
void BM_BareWindowCpu(benchmark::State& state)
{
    for (auto _ : state) {
        std::string const home = freshHome();
        bool const measured = measureCpu(state, {TK_BENCH_METER_FLOOR, "--bare"}, environment(home));
        std::system(("rm -rf '" + home + "'").c_str());
        if (!measured) {
            return;
        }
    }
}
BENCHMARK(BM_BareWindowCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// An untimed first run builds whatever is missing; the timed runs find nothing to rebuild.
void BM_RunScriptToApplication(benchmark::State& state)
{
    std::string const home = freshHome();
    std::string const script = std::string(TK_BENCH_SOURCE_DIR) + "/scripts/run";
    std::vector<std::string> env = environment(home);
    env.push_back("JOBS=4");
    // Time until the script has replaced itself with the application; negative if it never did.
    auto runOnce = [&]() -> double {
        auto const start = std::chrono::steady_clock::now();
        pid_t const pid = spawn({"/bin/bash", script}, env);
        if (pid < 0) {
            return -1;
        }
        bool started = false;
        while (!started && std::chrono::steady_clock::now() - start < std::chrono::minutes(10)) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                return -1;
            }
            started = exeOf(pid) == TK_BENCH_APP;
            if (!started) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        auto const elapsed = std::chrono::steady_clock::now() - start;
        stop(pid);
        return started ? std::chrono::duration<double>(elapsed).count() : -1;
    };
    if (runOnce() < 0) {
        state.SkipWithError("scripts/run never started the application");
    }
    for (auto _ : state) {
        double const seconds = runOnce();
        if (seconds < 0) {
            state.SkipWithError("scripts/run never started the application");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::system(("rm -rf '" + home + "'").c_str());
}
BENCHMARK(BM_RunScriptToApplication)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
