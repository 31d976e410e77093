/*
 * Carries the WAV bytes of one pad as block data, with the pad number in a 4-byte option. The
 * bytes are stored and handed out whole, without a look at their WAV structure.
 */
#include "data/MBDFPadWavBlock.h"

#include "data/BinaryAccessor.h"
#include "data/MBDF.h"

namespace FILECACHE {

MBDFResult MBDFPadWavBlock::useThisBlock()
{
    static MBDFBlockFactory<MBDFPadWavBlock> factory;
    static const MBDFResult registered = MBDF::addFactory(kTag, &factory);
    (void)registered;
    return MBDF_OK;
}

MBDFResult MBDFPadWavBlock::initialize(int32_t padNumber, const std::vector<uint8_t>& wavBytes)
{
    // The size limit makes the later cast to uint32_t lossless. A negative number is refused
    // because padNo() uses -1 for a missing option.
    if (padNumber < 0 || wavBytes.size() > 0xFFFFFFFFu) {
        return MBDF_E_GENERAL;
    }
    clear();
    uint8_t option[4];
    MBDFResult r = setBlockTag(kTag);
    r |= setBlockSubTag(nullptr);
    r |= BinaryAccessor::setInt(option, 4, padNumber, true);
    if (!failed(r)) {
        r = setOption(option, 4);
    }
    if (!failed(r)) {
        r = wavBytes.empty() ? MBDF_E_GENERAL : setData(wavBytes.data(), uint32_t(wavBytes.size()));
    }
    return r;
}

bool MBDFPadWavBlock::isValid() const
{
    return blockTag() == kTag && optionSize() != 0 && dataSize() != 0;
}

int32_t MBDFPadWavBlock::padNo() const
{
    if (option() == nullptr || optionSize() < 4) {
        return -1;
    }
    return BinaryAccessor::getInt(option(), 4, true);
}

MBDFResult MBDFPadWavBlock::wavData(std::vector<uint8_t>& out) const
{
    if (dataSize() == 0) {
        return MBDF_E_GENERAL;
    }
    // A size without a pointer means the data exists but is not in memory, so this test must
    // follow the one for size 0.
    if (data() == nullptr) {
        return MBDF_E_NOT_CACHED;
    }
    out.assign(data(), data() + dataSize());
    return MBDF_OK;
}

}  // namespace FILECACHE
