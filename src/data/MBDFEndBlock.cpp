/*
 * Builds and checks a block that consists of its tag alone: initialize() clears everything else,
 * and isValid() also demands an empty option and empty data.
 */
#include "data/MBDFEndBlock.h"

#include "data/MBDF.h"

namespace FILECACHE {

MBDFResult MBDFEndBlock::useThisBlock()
{
    static MBDFBlockFactory<MBDFEndBlock> factory;
    static const MBDFResult registered = MBDF::addFactory(kTag, &factory);
    (void)registered;
    return MBDF_OK;
}

MBDFResult MBDFEndBlock::initialize()
{
    clear();
    return setBlockTag(kTag);
}

bool MBDFEndBlock::isValid() const
{
    return blockTag() == kTag && optionSize() == 0 && dataSize() == 0;
}

}  // namespace FILECACHE
