// The stored-work models on the paths where a user waits: loading the preset library at
// start-up (the 97 factory presets plus 100 user presets), rewriting a scene-list file of 100
// scenes after a scene change, and exporting and importing a pack of 9 sound-pad files of six
// 10 s pads each.
#include <benchmark/benchmark.h>

#include <QAudioFormat>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "audio/SoundData.h"
#include "data/models/ConsoleData.h"
#include "data/models/ParallelJobs.h"
#include "data/models/PresetData.h"
#include "data/models/SceneList.h"
#include "data/models/SoundPadFileData.h"
#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/impl/ImplRegistry.h"

namespace {

const QString kVirtual = QStringLiteral("tk46-virtual-device");

// The virtual mixer, registered for the whole run.
void mixer()
{
    static std::unique_ptr<Pexa::DeviceRegistry> registry = [] {
        auto r = std::make_unique<Pexa::DeviceRegistry>();
        r->emplace<TK46::TK46VirtualDevice>(kVirtual.toStdString(), nullptr);
        ImplRegistry::set(r.get());
        return r;
    }();
}

void BM_PresetLibraryLoad(benchmark::State& state)
{
    mixer();
    QTemporaryDir user;
    {
        PresetDataList seed(QString(), user.path());
        for (int i = 0; i < 100; ++i) {
            if (FILECACHE::failed(seed.addNewPreset(kVirtual, i % 10, QStringLiteral("%1:User").arg(i), false))) {
                std::abort();
            }
        }
    }
    PresetDataList library(QStringLiteral(":TKController/presets"), user.path());
    for (auto _ : state) {
        library.syncWithLocalFiles();
    }
    if (library.count() != 197) {
        state.SkipWithError("the library did not load 197 presets");
    }
}
BENCHMARK(BM_PresetLibraryLoad)->Unit(benchmark::kMillisecond);

void BM_SceneListRewrite(benchmark::State& state)
{
    mixer();
    QTemporaryDir dir;
    ConsoleDataList list;
    ConsoleFiles files(dir.path());
    const QString path = dir.filePath("current.tk46");
    SceneManagement::Impl::SceneListImpl scenes(&list, &files, path);
    for (int i = 0; i < 100; ++i) {
        if (!scenes.save(kVirtual, {{"name", QStringLiteral("Scene %1").arg(i)}}).get()) {
            std::abort();
        }
    }
    for (auto _ : state) {
        if (!scenes.writeList()) {
            state.SkipWithError("scene list not written");
        }
    }
}
BENCHMARK(BM_SceneListRewrite)->Unit(benchmark::kMillisecond);

// Nine files of six 10 s pads (48 kHz mono 16-bit) of decaying tones with some noise, which
// compress like recorded sounds.
struct PadFolder {
    QTemporaryDir dir;
    QString folder = dir.filePath("SoundPadFile");
    SoundPadFileDataList list;
    QString pack = dir.filePath("pack.tk46pad");

    PadFolder()
    {
        mixer();
        QDir().mkpath(folder);
        list.setSoundPadFileDir(folder);
        QAudioFormat format;
        format.setSampleRate(48000);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        std::mt19937 noise{7};
        std::normal_distribution<double> n(0.0, 300.0);
        for (int file = 0; file < 9; ++file) {
            QList<SoundPadIO::SoundData*> sounds;
            QVariantList pads;
            for (int pad = 0; pad < 6; ++pad) {
                QByteArray pcm(48000 * 10 * 2, '\0');
                auto* samples = reinterpret_cast<int16_t*>(pcm.data());
                for (int i = 0; i < 48000 * 10; ++i) {
                    const double t = i / 48000.0;
                    samples[i] = int16_t(12000.0 * std::exp(-0.3 * t) *
                                             std::sin(2 * M_PI * (220.0 + 40 * pad + 5 * file) * t) +
                                         n(noise));
                }
                auto* sound = new SoundPadIO::SoundData;
                sound->setFormat(format);
                sound->pcm()->setData(pcm);
                sounds.append(sound);
                pads.append(QVariant::fromValue(static_cast<QObject*>(sound)));
            }
            const bool ok = list.addSoundPadFileDataCallback(kVirtual, QStringLiteral("File %1").arg(file), pads).get();
            qDeleteAll(sounds);
            if (!ok) {
                std::abort();
            }
        }
    }
};

// CPU time of the whole process, every thread included: with the pack's entries worked on
// side by side, this exceeds the wall time on an otherwise idle machine with cores to spare.
double processCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

PadFolder& padFolder()
{
    static PadFolder folder;
    return folder;
}

void BM_PackExport(benchmark::State& state)
{
    PadFolder& f = padFolder();
    const double cpu = processCpuMs();
    for (auto _ : state) {
        if (!f.list.exportFileCallback(f.pack).get()) {
            state.SkipWithError("pack not written");
        }
    }
    state.counters["process_cpu_ms"] = (processCpuMs() - cpu) / double(state.iterations());
}
BENCHMARK(BM_PackExport)->Unit(benchmark::kMillisecond)->Iterations(3);

// What an export cannot go below: the same nine files, already in memory, deflated at the
// pack's level side by side in the same way, with nothing read or written. The rest of an
// export's time is reading the files and writing and syncing the pack.
void BM_PackDeflateOnly(benchmark::State& state)
{
    PadFolder& f = padFolder();
    std::vector<QByteArray> files;
    for (const SoundPadFileData* data : f.list.files()) {
        QFile file(QDir(data->dir()).filePath(data->fileName()));
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("sound-pad file not read");
            return;
        }
        files.push_back(file.readAll());
    }
    std::vector<std::vector<Bytef>> out(files.size());
    const double cpu = processCpuMs();
    for (auto _ : state) {
        const bool ran = DataModels::forEachInParallel(int(files.size()), [&](int i) {
            const QByteArray& in = files[size_t(i)];
            std::vector<Bytef>& z = out[size_t(i)];
            z.resize(compressBound(uLong(in.size())));
            uLongf size = uLongf(z.size());
            if (compress2(z.data(), &size, reinterpret_cast<const Bytef*>(in.constData()), uLong(in.size()), 6) !=
                Z_OK) {
                throw std::runtime_error("deflate failed");
            }
            z.resize(size);
        });
        if (!ran) {
            state.SkipWithError("deflate failed");
        }
    }
    state.counters["process_cpu_ms"] = (processCpuMs() - cpu) / double(state.iterations());
}
BENCHMARK(BM_PackDeflateOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PackImport(benchmark::State& state)
{
    PadFolder& f = padFolder();
    if (!f.list.exportFileCallback(f.pack).get()) {
        state.SkipWithError("pack not written");
        return;
    }
    const double cpu = processCpuMs();
    for (auto _ : state) {
        if (!f.list.importFileCallback(f.pack).get() || f.list.files().size() != 9) {
            state.SkipWithError("pack not imported");
        }
    }
    state.counters["process_cpu_ms"] = (processCpuMs() - cpu) / double(state.iterations());
}
BENCHMARK(BM_PackImport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
