// The older library's receive path on arbitrary bytes: cut into frames across deliveries of
// the sizes the first input byte chooses, each frame read by the translator, and each
// reported answer read as its command's handler reads it.
#include <cstddef>
#include <algorithm>
#include <cstdint>

#include "firmware/legacy/SysExFirmUpdate.h"

namespace {

struct Sink : FirmUpdate::CommandSink {
    bool output(const QByteArray&) override { return true; }
    void notify(int command, const uint8_t* frame, int length) override
    {
        const FirmUpdate::Answer a = FirmUpdate::readAnswer(command, frame, length);
        if (!a.dropped && (a.result < 0 || a.result > 255)) __builtin_trap();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 18)) return 0;
    uint32_t seed = data[0] | 1u;
    ++data;
    --size;
    Sink sink;
    FirmUpdate::SysExTranslator_FirmUpdate translator(&sink);
    FirmUpdate::MidiFrameCutter cutter;
    size_t at = 0;
    while (at < size) {
        seed = seed * 1103515245u + 12345u;
        const size_t piece = std::min<size_t>(size - at, 1 + (seed >> 16) % 64);
        cutter.feed(data + at, static_cast<int>(piece), [&](const uint8_t* frame, int length) {
            if (length < 2 || frame[0] != 0xF0 || frame[length - 1] != 0xF7) __builtin_trap();
            translator.read(frame, length);
        });
        if (cutter.partialSize() > FirmUpdate::MidiFrameCutter::kPartialCap) __builtin_trap();
        at += piece;
    }
    return 0;
}
