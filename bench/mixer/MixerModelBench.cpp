// Costs of the mixer model's common operations.
#include "mixer/model/CsmdApi.h"
#include "mixer/model/CsmdCore.h"
#include "mixer/model/CsmdExModel.h"
#include "mixer/model/SmdChunkLists.h"
#include "mixer/model/SmdItemTable.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// One write as the parameter database makes it, with the item's rules.
void BM_SetItemDataWithRules(benchmark::State& state)
{
    std::vector<uint8_t> image(SMD_MIXER_SIZE, 0);
    CsmdApi api(smd_GetMixerAdr(), image.data(), SMD_MIXER_SIZE, 1);
    uint32_t value = 1;
    api.SetItemData(1, 6, 0, &value, smdItem(SmdItem::Mic1CompMakeupOnf), 0);
    const T_SMD_ITEM* threshold = smdItem(SmdItem::Mic1CompThreshold);
    uint32_t t = 19;
    for (auto _ : state) {
        uint32_t v = t;
        benchmark::DoNotOptimize(api.SetItemData(1, 6, 0, &v, threshold, 0));
        t = t == 73 ? 19 : t + 1;
    }
}
BENCHMARK(BM_SetItemDataWithRules);

// A plain write of an item without rules, for comparison.
void BM_SetItemDataPlain(benchmark::State& state)
{
    std::vector<uint8_t> image(SMD_MIXER_SIZE, 0);
    CsmdApi api(smd_GetMixerAdr(), image.data(), SMD_MIXER_SIZE, 1);
    const T_SMD_ITEM* level = smdItem(SmdItem::StereoLevel);
    uint32_t n = 0;
    for (auto _ : state) {
        uint32_t v = n & 127;
        benchmark::DoNotOptimize(api.SetItemData(1, 6, 0, &v, level, 1));
        ++n;
    }
}
BENCHMARK(BM_SetItemDataPlain);

// A new model: the tables of the model and the default image.
void BM_NewModelWithDefaults(benchmark::State& state)
{
    std::vector<uint8_t> image(SMD_MIXER_SIZE, 0);
    for (auto _ : state) {
        std::fill(image.begin(), image.end(), 0);
        CsmdApi api(smd_GetMixerAdr(), image.data(), SMD_MIXER_SIZE, 1);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_NewModelWithDefaults);

// InitMixer alone, over a model that already exists.
void BM_InitMixer(benchmark::State& state)
{
    std::vector<uint8_t> image(SMD_MIXER_SIZE, 0);
    CsmdCore core(smd_GetMixerAdr(), image.data(), SMD_MIXER_SIZE, 1);
    CsmdExModel blocks(&core, image.data(), 1);
    for (auto _ : state) {
        std::fill(image.begin(), image.end(), 0);
        blocks.InitMixer(&core, image.data());
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_InitMixer);

// The full "Comm" chunk, as the database writes it for a dump or a data file.
void BM_GetChunkComm(benchmark::State& state)
{
    std::vector<uint8_t> image(SMD_MIXER_SIZE, 0);
    CsmdApi api(smd_GetMixerAdr(), image.data(), SMD_MIXER_SIZE, 1);
    const T_FILE_ITEM* list = smd_model_GetChunkItems("Comm");
    std::vector<uint8_t> out;
    for (auto _ : state) {
        uint32_t size = 0;
        api.GetCnvFileDataSize(&size, SMD_FORMAT_VERSION, list, 0xFFFF);
        out.assign(size, 0);
        benchmark::DoNotOptimize(
            api.GetCnvFileData(out.data(), size, "Comm", 0, SMD_FORMAT_VERSION, list, 0xFFFF));
    }
}
BENCHMARK(BM_GetChunkComm);

// Recalling a "Comm" chunk, alternately from two different models so every value changes.
void BM_RecallChunkComm(benchmark::State& state)
{
    const T_FILE_ITEM* list = smd_model_GetChunkItems("Comm");
    std::vector<uint8_t> files[2];
    for (int k = 0; k < 2; ++k) {
        std::vector<uint8_t> image(SMD_MIXER_SIZE, 0);
        CsmdApi source(smd_GetMixerAdr(), image.data(), SMD_MIXER_SIZE, 1);
        uint32_t level = k ? 100 : 20;
        source.SetItemData(1, 6, 0, &level, smdItem(SmdItem::MicLevel), 0xFFFF);
        uint32_t size = 0;
        source.GetCnvFileDataSize(&size, SMD_FORMAT_VERSION, list, 0xFFFF);
        files[k].resize(size);
        source.GetCnvFileData(files[k].data(), size, "Comm", 0, SMD_FORMAT_VERSION, list, 0xFFFF);
    }
    std::vector<uint8_t> image(SMD_MIXER_SIZE, 0);
    CsmdApi api(smd_GetMixerAdr(), image.data(), SMD_MIXER_SIZE, 1);
    int k = 0;
    for (auto _ : state) {
        const std::vector<uint8_t>& f = files[k ^= 1];
        benchmark::DoNotOptimize(api.RecallFileData(f.data(), uint32_t(f.size()), "Comm", 6, 0xFFFF, 0));
    }
}
BENCHMARK(BM_RecallChunkComm);

} // namespace
