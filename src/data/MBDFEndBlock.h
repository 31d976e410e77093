#pragma once
// The last block of every block data file: the 24-byte tag "#END" and nothing else.
#include "data/MBDFAbstractBlock.h"

namespace FILECACHE {

class MBDFEndBlock : public MBDFAbstractBlock {
public:
    static constexpr const char* kTag = "#END";

    static MBDFResult useThisBlock();

    [[nodiscard]] MBDFResult initialize();
    using MBDFAbstractBlock::initialize;

    bool isValid() const override;
};

}  // namespace FILECACHE
