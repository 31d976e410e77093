#include "platform/transport/IMessageTranslator.h"

#include "platform/RAssert.h"

namespace Pexa::Communication {

int32_t IMessageTranslator::encode(AbstractMessage const&, uint8_t*, uint32_t, uint32_t& written)
{
    written = 0;
    R_ASSERT(false, "IMessageTranslator::encode: encoding into a fixed buffer is not supported");
    return -1;
}

} // namespace Pexa::Communication
