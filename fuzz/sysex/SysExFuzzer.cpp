// Feeds arbitrary received bytes to the mixer translator: whole, and split at a point
// taken from the input, as the transport would hand them over; the session's in-place
// decoding must give as many messages and leave the same bytes as the list.
#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "mixer/protocol/TK46MessageTranslator.h"

namespace {

void drain(std::list<Pexa::Communication::AbstractMessage*>& messages)
{
    for (auto* m : messages) delete m;
    messages.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TK46::TK46MessageTranslator translator;
    std::list<Pexa::Communication::AbstractMessage*> messages;

    // One frame as it is, so every parser sees the exact length it was given.
    TK46::TK46Message* message = nullptr;
    TK46::TK46MessageTranslator::sysEx2Message(size ? data : nullptr, static_cast<uint32_t>(size), message);
    delete message;

    std::vector<uint8_t> rx(data, data + size);
    if (translator.decode(rx, messages) != 0 || rx.size() > size) __builtin_trap();
    std::vector<uint8_t> inPlace(data, data + size);
    size_t visited = 0;
    translator.decodeEach(inPlace, [&visited](const Pexa::Communication::AbstractMessage&) { ++visited; });
    if (visited != messages.size() || inPlace != rx) __builtin_trap();
    drain(messages);

    const size_t cut = size ? data[0] % (size + 1) : 0;
    rx.assign(data, data + cut);
    translator.decode(rx, messages);
    rx.insert(rx.end(), data + cut, data + size);
    translator.decode(rx, messages);
    drain(messages);
    return 0;
}
