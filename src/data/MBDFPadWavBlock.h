#pragma once
// "#PADWAV": the sound of one pad. Option: i32 pad number (0-based). Data: a whole WAV file.
#include <vector>

#include "data/MBDFAbstractBlock.h"

namespace FILECACHE {

class MBDFPadWavBlock : public MBDFAbstractBlock {
public:
    static constexpr const char* kTag = "#PADWAV";

    static MBDFResult useThisBlock();

    [[nodiscard]] MBDFResult initialize(int32_t padNumber, const std::vector<uint8_t>& wavBytes);
    using MBDFAbstractBlock::initialize;

    bool isValid() const override;
    uint32_t blockTagLength() const override { return 12; }

    // -1 without an option.
    int32_t padNo() const;
    // 0x80000000 without data, 0x80000006 when the data is not held.
    [[nodiscard]] MBDFResult wavData(std::vector<uint8_t>& out) const;
};

}  // namespace FILECACHE
