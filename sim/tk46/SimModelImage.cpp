/*
 * Passes parameter access on to CsmdApi, which works on the byte array m_image. write, read and
 * elementCount first go through locate, which turns an item number into its descriptor and refuses
 * what lies outside the item; chunkFile and recall go by chunk name and address every channel at
 * once.
 */
#include "sim/tk46/SimModelImage.h"

#include "mixer/model/CsmdApi.h"
#include "mixer/model/SmdChunkLists.h"
#include "mixer/model/SmdItemTable.h"

namespace TK46Sim {

namespace {

constexpr uint16_t kEveryChannel = 0xFFFF;
constexpr uint32_t kReadCount = 6;
constexpr uint32_t kReadValue = 7;
constexpr uint16_t kClip = 1;
// The simulator keeps no change flags: nobody reads them on the mixer's side.
constexpr uint16_t kNoNotify = 0;

bool failed(uint32_t result)
{
    // Result codes with the top bit set are failures; others, even non-zero, count as success.
    return (result & 0x80000000u) != 0;
}

} // namespace

// The model is given the address of m_image, so m_image has to stay declared before m_model: it is
// then built first and destroyed last.
SimModelImage::SimModelImage()
    : m_model(std::make_unique<CsmdApi>(smd_GetMixerAdr(), m_image.data(), SMD_MIXER_SIZE, 1))
{
}

// Defined here because unique_ptr needs the complete CsmdApi to delete it, and the header only
// declares it.
SimModelImage::~SimModelImage() = default;

const T_SMD_ITEM* SimModelImage::locate(uint16_t item, uint16_t channel, uint16_t element) const
{
    if (item >= SMD_ITEM_SLOTS) return nullptr;
    const T_SMD_ITEM* d = sup_mixer_smdItemTbl[item];
    if (d == nullptr) return nullptr;
    uint16_t channels = 0;
    uint32_t elements = 0;
    // The model takes channel 0xFFFF as "every channel" and ignores the element index of a
    // plain item; a mixer refuses both from the line.
    if (failed(m_model->GetChNum(d, &channels)) || channel >= channels) return nullptr;
    if (failed(m_model->GetItemData(kReadCount, 0, &elements, d, 0)) || element >= elements) return nullptr;
    return d;
}

bool SimModelImage::write(uint16_t item, uint16_t channel, uint16_t element, uint32_t& value)
{
    const T_SMD_ITEM* d = locate(item, channel, element);
    if (d == nullptr) return false;
    // Works on a copy, so a refused write leaves the caller's value as it was.
    uint32_t v = value;
    if (failed(m_model->SetItemData(kClip, kNoNotify, element, &v, d, channel))) return false;
    value = v;
    return true;
}

bool SimModelImage::read(uint16_t item, uint16_t channel, uint16_t element, uint32_t& value) const
{
    const T_SMD_ITEM* d = locate(item, channel, element);
    return d != nullptr && !failed(m_model->GetItemData(kReadValue, element, &value, d, channel));
}

uint16_t SimModelImage::elementCount(uint16_t item) const
{
    const T_SMD_ITEM* d = locate(item, 0, 0);
    uint32_t elements = 0;
    if (d == nullptr || failed(m_model->GetItemData(kReadCount, 0, &elements, d, 0))) return 0;
    return static_cast<uint16_t>(elements);
}

std::vector<uint8_t> SimModelImage::chunkFile(const std::string& name) const
{
    const T_FILE_ITEM* list = smd_model_GetChunkItems(name.c_str());
    if (list == nullptr) return {};
    // The size is asked for first, with the same version, list and channels as the fill below, so
    // that the buffer fits.
    uint32_t size = 0;
    if (failed(m_model->GetCnvFileDataSize(&size, SMD_FORMAT_VERSION, list, kEveryChannel))) return {};
    std::vector<uint8_t> file(size);
    if (failed(m_model->GetCnvFileData(file.data(), size, name.c_str(), 0, SMD_FORMAT_VERSION, list,
                                       kEveryChannel)))
        return {};
    return file;
}

bool SimModelImage::recall(const std::string& name, const std::vector<uint8_t>& file)
{
    return !failed(m_model->RecallFileData(file.data(), static_cast<uint32_t>(file.size()), name.c_str(),
                                           kNoNotify, kEveryChannel, 0));
}

} // namespace TK46Sim
