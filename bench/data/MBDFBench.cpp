// Block data files at the sizes the application meets: a sound-pad file of six pad sounds
// (about 3 MB) read and written whole, and the same file packed (deflate, level 6) and
// unpacked again. Figures are bytes per second of the file.
#include "data/FileAccessor.h"
#include "data/MBDF.h"
#include "data/MBDFFileBlock.h"
#include "data/MBDFFileInfoBlock.h"
#include "data/MBDFPadWavBlock.h"
#include "data/MBDFSmdChunkDataBlock.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

using namespace FILECACHE;

namespace {

// The benchmarks share one generated file, which padFile() builds on first use and keeps in a
// scratch folder for the rest of the process. Each one fetches its path before the timing loop, so
// building the file is never part of a figure. Reading and writing go through MBDF, packing and
// unpacking through MBDFFileBlock. A failure while preparing aborts the process, while a failure
// inside a timed loop is reported through the benchmark state.
constexpr size_t kPadBytes = 512 * 1024;  // six of them: a 3 MB file

std::string scratch()
{
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable string. Being
    // static, the folder is made once and every caller gets the same one.
    static const std::string folder = [] {
        std::string pattern = "/tmp/tk-data-bench-XXXXXX";
        return std::string(::mkdtemp(&pattern[0]));
    }();
    return folder;
}

// 16-bit mono PCM of a decaying tone with some noise: compresses like a recorded sound.
std::vector<uint8_t> padSound(int pad)
{
    std::vector<uint8_t> wav(kPadBytes);
    // Seeding with the pad number makes the six sounds differ, yet gives the same data on every
    // run.
    std::mt19937 noise{uint32_t(pad)};
    std::normal_distribution<double> n(0.0, 300.0);
    // The first 44 bytes stay zero and samples start after them. The peak of about 12000 plus
    // noise of deviation 300 stays far inside 16 bits. The tone sinks to the noise's level after
    // about 1.2 of the 5.5 seconds, so most of the sound is noise, which limits how far it packs.
    for (size_t i = 44; i + 1 < wav.size(); i += 2) {
        const double t = double(i / 2) / 48000.0;
        const auto s = int16_t(12000.0 * std::exp(-3.0 * t) * std::sin(2 * M_PI * (220.0 + 40 * pad) * t) + n(noise));
        // Low byte first: a sample of 0x1234 is stored as 34 12.
        wav[i] = uint8_t(s);
        wav[i + 1] = uint8_t(uint16_t(s) >> 8);
    }
    return wav;
}

const std::string& padFile()
{
    static const std::string path = [] {
        const std::string p = scratch() + "/bench.tk46pad";
        MBDF m;
        uint8_t uuid[16] = {1, 2, 3};
        if (failed(m.initialize("Pad", "TK46", 0, uuid, 16))) std::abort();
        MBDFFileInfoBlock info;
        std::vector<uint8_t> chunk(2000, 7);
        MBDFSmdChunkDataBlock smd;
        if (failed(info.initialize("20240101", "120000", "Bench", false, false)) ||
            failed(smd.initialize("PadParams", chunk.data(), uint32_t(chunk.size()))) ||
            failed(m.insertBlock(MBDF::BLOCKINDEX_TAIL, info)) || failed(m.insertBlock(MBDF::BLOCKINDEX_TAIL, smd))) {
            std::abort();
        }
        for (int pad = 0; pad < 6; ++pad) {
            MBDFPadWavBlock wav;
            if (failed(wav.initialize(pad, padSound(pad))) || failed(m.insertBlock(MBDF::BLOCKINDEX_TAIL, wav))) {
                std::abort();
            }
        }
        if (failed(m.writeFile(p.c_str()))) std::abort();
        return p;
    }();
    return path;
}

void BM_ReadPadFile(benchmark::State& state)
{
    const std::string& path = padFile();
    int64_t bytes = 0;
    for (auto _ : state) {
        // A fresh object per round, so its construction and destruction are timed along with the
        // read.
        MBDF m;
        if (failed(m.readFile(path.c_str()))) state.SkipWithError("read failed");
        bytes += int64_t(m.size());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadPadFile)->Unit(benchmark::kMillisecond);

// A whole safe save: temporary file, writes, sync, rename, folder sync.
void BM_WritePadFile(benchmark::State& state)
{
    MBDF m;
    if (failed(m.readFile(padFile().c_str()))) std::abort();
    // Every round writes to the same path, so from the second round on the save replaces an
    // existing file.
    const std::string out = scratch() + "/written.tk46pad";
    int64_t bytes = 0;
    for (auto _ : state) {
        if (failed(m.writeFile(out.c_str()))) state.SkipWithError("write failed");
        bytes += int64_t(m.size());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_WritePadFile)->Unit(benchmark::kMillisecond);

void BM_DeflatePadFileLevel6(benchmark::State& state)
{
    const std::string& path = padFile();
    const std::string dir = scratch();
    // Cuts off the folder and its slash, since initialize takes folder and name separately; this
    // works because padFile() builds its path from scratch().
    const std::string name = path.substr(dir.size() + 1);
    int64_t bytes = 0;
    for (auto _ : state) {
        MBDFFileBlock b;
        if (failed(b.initialize("PadFile", false, dir.c_str(), name.c_str(), true, 6, 0))) {
            state.SkipWithError("deflate failed");
        }
        // Counts the unpacked size, which keeps the rate comparable with the inflate benchmark.
        bytes += int64_t(FileAccessor::size(path.c_str()));
        benchmark::DoNotOptimize(b.dataSize());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_DeflatePadFileLevel6)->Unit(benchmark::kMillisecond);

// Export of the packed file: inflate, write through the safe save.
void BM_InflatePadFile(benchmark::State& state)
{
    const std::string& path = padFile();
    const std::string dir = scratch();
    const std::string name = path.substr(dir.size() + 1);
    MBDFFileBlock b;
    // Packed once, outside the loop, so that only the export is timed.
    if (failed(b.initialize("PadFile", false, dir.c_str(), name.c_str(), true, 6, 0))) std::abort();
    const std::string out = scratch() + "/unpacked";
    int64_t bytes = 0;
    for (auto _ : state) {
        if (failed(b.exportFile(out.c_str()))) state.SkipWithError("inflate failed");
        bytes += int64_t(FileAccessor::size(path.c_str()));
    }
    state.SetBytesProcessed(bytes);
    // Original size over packed size: 3 MB packed to 2 MB would show 1.5.
    state.counters["ratio"] = double(FileAccessor::size(path.c_str())) / double(b.dataSize());
}
BENCHMARK(BM_InflatePadFile)->Unit(benchmark::kMillisecond);

}  // namespace
