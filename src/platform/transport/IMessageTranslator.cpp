/*
 * Gives translators default bodies: the fixed-buffer encode asserts, while decodeEach runs the
 * subclass's decode into a list, visits the messages in order and then deletes them.
 */
#include "platform/transport/IMessageTranslator.h"

#include "platform/RAssert.h"


namespace Pexa::Communication {

int32_t IMessageTranslator::encode(AbstractMessage const&, uint8_t*, uint32_t, uint32_t& written)
{
    written = 0;
    R_ASSERT(false, "IMessageTranslator::encode: encoding into a fixed buffer is not supported");
    return -1;
}

int32_t IMessageTranslator::decodeEach(std::vector<uint8_t>& received, MessageVisitor const& visit)
{
    std::list<AbstractMessage*> messages;
    const int32_t result = decode(received, messages);
    if (result >= 0) {
        try {
            for (AbstractMessage* message : messages) {
                if (message != nullptr) {
                    visit(*message);
                }
            }
        } catch (...) {
            // The list holds raw pointers and frees none of them, so all are deleted before the
            // visitor's exception travels on. Deleting a null entry does nothing.
            for (AbstractMessage* message : messages) {
                delete message;
            }
            throw;
        }
    }
    for (AbstractMessage* message : messages) {
        delete message;
    }
    return result;
}

} // namespace Pexa::Communication
