// The flat interface over the reference image.
#include "mixer/model/CsmdApi.h"
#include "mixer/model/SmdFlatInterface.h"
#include "mixer/model/SmdItemTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The flat functions work on one model shared by the whole process, so each test has to leave it
// closed and its image zeroed. Otherwise NothingBeforeInit could find the model that ChunksByName
// opened.
class SmdFlatInterface : public ::testing::Test {
protected:
    void TearDown() override
    {
        smd_Exit();
        std::memset(gl_mixer, 0, sizeof gl_mixer);
    }
    // Reads the edit mark through the public getter, so smd_Init has to come first.
    static int32_t presetEdit()
    {
        uint32_t v = 0;
        smd_GetItemData(SMD_RD_VALUE, 0, &v, smdItem(SmdItem::PresetEdit), 0);
        return int32_t(v);
    }
};

// Calls that need the model answer 0x80000000 until smd_Init, while the image size and address are
// available without it.
TEST_F(SmdFlatInterface, NothingBeforeInit)
{
    uint32_t v = 1;
    uint32_t size = 0;
    uint16_t ch = 0;
    std::vector<uint8_t> out(4000);
    EXPECT_EQ(smd_SetItemData(1, 6, 0, &v, smdItem(SmdItem::MicLevel), 0), 0x80000000u);
    EXPECT_EQ(smd_GetItemData(7, 0, &v, smdItem(SmdItem::MicLevel), 0), 0x80000000u);
    EXPECT_EQ(smd_GetChNum(smdItem(SmdItem::MicLevel), &ch), 0x80000000u);
    EXPECT_EQ(smd_GetChunkData("Comm", &size, out.data(), 4000, 0xFFFF), 0x80000000u);
    EXPECT_EQ(smd_SetSceneAllData(out.data(), 10), 0x80000000u);
    EXPECT_EQ(smd_GetMixerBlock(0xFFFFF, 1984, out.data(), 0), 0x80000000u);
    EXPECT_EQ(smd_GetMixerSize(), 1984u);
    EXPECT_EQ(smd_GetMixerAdr(), gl_mixer);
}

TEST_F(SmdFlatInterface, ChunksByName)
{
    ASSERT_EQ(smd_Init(1), 0u);
    EXPECT_EQ(gl_mixer[smdItem(SmdItem::PresetColor)->Adrs + 3], 5) << "defaults in the reference image";
    uint32_t size = 0;
    std::vector<uint8_t> out(4000, 0xEE);
    EXPECT_EQ(smd_GetChunkData("Nonsense", &size, out.data(), 4000, 0xFFFF), 0x80000000u);
    EXPECT_EQ(smd_SetChunkData("Nonsense", out.data(), 4000, 0xFFFF), 0x80000000u);
    // A null buffer asks for the size alone. With a real buffer, 100 bytes are too few for the 158
    // needed, and the call is refused before the first byte is written.
    EXPECT_EQ(smd_GetFX1Libray(&size, nullptr, 0), 0u);
    EXPECT_EQ(size, 158u);
    EXPECT_EQ(smd_GetFX1Libray(&size, out.data(), 100), 0x80000000u);
    EXPECT_EQ(out[0], 0xEE);
    // Preset numbers run from 0 to 4, so 5 is the first one refused.
    EXPECT_EQ(smd_GetCH1IntPreset(5, &size, out.data(), 4000, 0), 0x80000000u);
    EXPECT_EQ(smd_GetCH1IntPreset(4, &size, out.data(), 4000, 0), 0u);
    EXPECT_EQ(size, 683u);

    std::vector<uint8_t> scene(4000);
    ASSERT_EQ(smd_GetSceneAllData(&size, scene.data(), 4000), 0u);
    scene.resize(size);
    ASSERT_EQ(presetEdit(), 0);
    // A scene cut to 64 bytes is refused and leaves the edit mark alone. The whole scene sets the
    // mark and returns 1, which is not an error here: failures have the top bit set.
    EXPECT_EQ(smd_SetSceneAllData(scene.data(), 64), 0x80000009u);
    EXPECT_EQ(presetEdit(), 0);
    EXPECT_EQ(smd_SetSceneAllData(scene.data(), uint32_t(scene.size())), 1u);
    EXPECT_EQ(presetEdit(), 1);

    ASSERT_EQ(smd_GetCH1IntPreset(0, &size, out.data(), 4000, 1), 0u);
    EXPECT_EQ(presetEdit(), 0) << "clearEdit resets the mark";
    EXPECT_EQ(smd_GetCH1MILibrary(&size, out.data(), 4000), 1u);
    EXPECT_EQ(presetEdit(), 1) << "channel-1 library getters mark the preset edited";
}

} // namespace
