/*
 * Builds and reads the block that identifies a file by type, product and uuid. The file type goes
 * into the sub-tag and the rest into a fixed option, and the readers go through isValid before
 * using its offsets.
 */
#include "data/MBDFTopBlock.h"

#include "data/MBDF.h"
#include "data/MBDFFields.h"

namespace FILECACHE {

MBDFResult MBDFTopBlock::useThisBlock()
{
    static MBDFBlockFactory<MBDFTopBlock> factory;
    static const MBDFResult registered = MBDF::addFactory(kTag, &factory);
    (void)registered;
    return MBDF_OK;
}

MBDFResult MBDFTopBlock::initialize(const char* fileType, const char* productName, uint32_t productVersion,
                                    const uint8_t* uuid, uint32_t uuidSize)
{
    clear();
    if (uuid == nullptr || uuidSize == 0 || uuidSize > kUuidSize) {
        return MBDF_E_PARAMETER;
    }
    uint8_t option[kOptionSize] = {};
    MBDFResult r = setBlockTag(kTag);
    r |= setBlockSubTag(fileType);
    r |= BinaryAccessor::setString(option, 16, productName);
    r |= BinaryAccessor::setUInt(option + 16, 4, productVersion, true);
    // The uuid starts at 20, after the 16-byte name and 4-byte version, and its 16 bytes end the
    // option at 36.
    r |= BinaryAccessor::setBinary(option + 20, kUuidSize, uuid, uuidSize);
    if (!failed(r)) {
        r = setOption(option, kOptionSize);
    }
    return failed(r) ? MBDF_E_PARAMETER : MBDF_OK;
}

bool MBDFTopBlock::isValid() const
{
    return blockTag() == kTag && optionSize() >= kOptionSize && option() != nullptr;
}

std::string MBDFTopBlock::productName() const
{
    return isValid() ? fields::text(option(), 16) : std::string();
}

uint32_t MBDFTopBlock::productVersion() const
{
    return isValid() ? BinaryAccessor::getUInt(option() + 16, 4, true) : 0;
}

const uint8_t* MBDFTopBlock::uuid() const
{
    // Points into the block's own option, so it must not be used once the block is cleared,
    // initialized again or destroyed.
    return isValid() ? option() + 20 : nullptr;
}

}  // namespace FILECACHE
