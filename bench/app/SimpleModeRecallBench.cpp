// Simple mode in the real program, offline and offscreen on the software scene graph: from a
// click on an answer until the virtual mixer holds the first-channel settings of the factory
// preset for the new answers. Talk and Sing are clicked in turn (alto and condenser stay), so
// every click recalls the other preset.

#include <benchmark/benchmark.h>

#include "AppBenchProgram.h"
#include "data/models/PresetData.h"
#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/impl/ImplRegistry.h"
#include "mixer/model/CsmdApi.h"
#include "mixer/model/SmdChunkLists.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

const char* const kChunk = "CH1SimpleLib";
const char* const kAltoTalkCondenser = "{e6136e73-2168-478d-ba45-5ab6ed679be5}";
const char* const kAltoSingCondenser = "{fc32cd46-a8e3-437f-85c1-e732cfec7ebc}";

QQuickWindow* gWindow = nullptr;
std::vector<uint8_t> gTalk;
std::vector<uint8_t> gSing;

using AppBench::find;

// Polled every millisecond: how soon the mixer holds the preset is what is measured.
bool waitFor(const std::function<bool()>& pred, int ms = 30000) {
    return AppBench::waitFor(pred, ms, 1);
}

TK46::TK46ParameterDB* virtualMixer() {
    auto device = Pexa::device_cast<TK46::TK46VirtualDevice>(ImplRegistry::get()->find("tk46-virtual-device"));
    return device ? &device->parameterDB() : nullptr;
}

// The preset's first-channel settings as a mixer holding them writes them out: its chunk
// recalled into a model of its own and written back.
std::vector<uint8_t> settingsOf(const char* presetID) {
    QTemporaryDir user;
    PresetDataList library(QStringLiteral(":TKController/presets"), user.path());
    library.syncWithLocalFiles();
    const PresetDataList::PresetInfo* info = library.find(QString::fromLatin1(presetID));
    if (!info || info->preset->chunkBlocks().size() != 1)
        return {};
    const FILECACHE::MBDFSmdChunkDataBlock& block = info->preset->chunkBlocks()[0];
    std::vector<uint8_t> chunk(block.chunkDataSize());
    if (FILECACHE::failed(block.chunkData(chunk.data(), uint32_t(chunk.size()))))
        return {};
    std::vector<uint8_t> image(SMD_MIXER_SIZE, 0);
    CsmdApi model(smd_GetMixerAdr(), image.data(), SMD_MIXER_SIZE, 1);
    if (smdFailed(model.RecallFileData(chunk.data(), uint32_t(chunk.size()), kChunk, 0, 0xFFFF, 0)))
        return {};
    const T_FILE_ITEM* list = smd_model_GetChunkItems(kChunk);
    uint32_t size = 0;
    if (smdFailed(model.GetCnvFileDataSize(&size, SMD_FORMAT_VERSION, list, 0xFFFF)))
        return {};
    std::vector<uint8_t> out(size, 0);
    if (smdFailed(model.GetCnvFileData(out.data(), size, kChunk, 0, SMD_FORMAT_VERSION, list, 0xFFFF)))
        return {};
    return out;
}

bool holds(const std::vector<uint8_t>& settings) {
    TK46::TK46ParameterDB* db = virtualMixer();
    return db && db->getChunkData(kChunk) == settings;
}

void BM_AnswerClickToVirtualMixer(benchmark::State& state) {
    QQuickItem* simple = find(gWindow->contentItem(), QStringLiteral("simpleModeView"));
    QQuickItem* talk = find(simple, QStringLiteral("answer_talk"));
    QQuickItem* sing = find(simple, QStringLiteral("answer_sing"));
    if (!talk || !sing) {
        state.SkipWithError("no answer buttons");
        return;
    }
    bool toTalk = true;
    for (auto _ : state) {
        QQuickItem* button = toTalk ? talk : sing;
        const std::vector<uint8_t>& settings = toTalk ? gTalk : gSing;
        const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(gWindow, Qt::LeftButton, {}, centre);
        if (!waitFor([&settings] { return holds(settings); }, 10000)) {
            state.SkipWithError("the preset's values did not reach the virtual mixer");
            return;
        }
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        toTalk = !toTalk;
        // Let the press animations finish, as between a user's clicks.
        state.PauseTiming();
        QTest::qWait(300);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AnswerClickToVirtualMixer)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    AppBench::RealProgram program;
    // The settings are the program's own, found by its name.
    gWindow = program.start("TKController", [](const QString& config) {
        qputenv("QT_QUICK_BACKEND", "software");
        // Start in simple mode with the stored answers alto, sing, condenser.
        QSettings stored(config + QStringLiteral("/Ruvaka/TKController.conf"), QSettings::IniFormat);
        stored.setValue(QStringLiteral("soundSettingsMode"), QStringLiteral("simple"));
    });
    if (!gWindow) {
        std::fprintf(stderr, "main view not ready\n");
        return 1;
    }
    gTalk = settingsOf(kAltoTalkCondenser);
    gSing = settingsOf(kAltoSingCondenser);
    if (gTalk.empty() || gSing.empty() || gTalk == gSing) {
        std::fprintf(stderr, "the two factory presets are missing or alike\n");
        return 1;
    }
    // The start in simple mode recalls the stored answers' preset; the launch screen then goes.
    QObject* loader = qvariant_cast<QObject*>(gWindow->property("launchScreenLoader"));
    if (!waitFor([] { return holds(gSing); }, 60000) ||
        !waitFor([loader] { return !loader || loader->property("item").value<QObject*>() == nullptr; }, 60000)) {
        std::fprintf(stderr, "simple mode did not start with its preset\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
