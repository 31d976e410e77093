// Recalls arbitrary bytes as a chunk file into a freshly initialised mixer model: under the name its first
// header carries, for every channel and for one channel, then writes the chunk back out.
#include "mixer/model/CsmdApi.h"
#include "mixer/model/SmdChunkLists.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20) {
        return 0;
    }
    // The name is whatever follows "F_" or "D_" in the first header, at most 14 characters.
    char name[15] = "Comm";
    if (size >= 16 && (data[0] == 'F' || data[0] == 'D') && data[1] == '_') {
        std::memcpy(name, data + 2, 14);
        name[14] = '\0';
    }
    // The model is built once; each input starts from its freshly initialised image.
    static std::vector<uint8_t> image(SMD_MIXER_SIZE, 0);
    static CsmdApi api(smd_GetMixerAdr(), image.data(), SMD_MIXER_SIZE, 1);
    static const std::vector<uint8_t> initial = image;
    std::memcpy(image.data(), initial.data(), SMD_MIXER_SIZE);
    const uint32_t n = static_cast<uint32_t>(size);
    uint32_t r = api.RecallFileData(size ? data : nullptr, n, name, 6, 0xFFFF, 0);
    if (!(r == 0 || r == 12 || (r & 0x80000000u))) __builtin_trap();
    bool recalled = !(r & 0x80000000u);
    const uint16_t channel = size ? data[size - 1] % 7 : 0;
    r = api.RecallFileData(size ? data : nullptr, n, name, 4, channel, 0);
    if (!(r == 0 || r == 12 || (r & 0x80000000u))) __builtin_trap();
    recalled = recalled || !(r & 0x80000000u);

    // Whatever was recalled must write back out in full. Writing a chunk walks every item,
    // so inputs that recalled nothing skip it and the run stays cheap.
    const T_FILE_ITEM* list = recalled ? smd_model_GetChunkItems(name) : nullptr;
    if (list != nullptr) {
        uint32_t bytes = 0;
        if (api.GetCnvFileDataSize(&bytes, SMD_FORMAT_VERSION, list, 0xFFFF) != 0) __builtin_trap();
        // Kept across inputs: clearing a fresh buffer each time cost more than the write.
        static std::vector<uint8_t> out;
        if (out.size() < bytes) out.resize(bytes);
        if (api.GetCnvFileData(out.data(), bytes, name, 0, SMD_FORMAT_VERSION, list, 0xFFFF) != 0) {
            __builtin_trap();
        }
    }
    return 0;
}
