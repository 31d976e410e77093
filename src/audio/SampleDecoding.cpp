/*
 * Decodes single samples from raw bytes. The decoder is chosen once per format and then called for
 * each sample, so reading loops need no switch.
 */
#include "audio/SampleDecoding.h"

#include "audio/QuickAudioFormat.h"

#include <cstdint>
#include <cstring>

namespace AudioKit::SampleDecoding {

double decodeSample8LE(const char* sample) {
    // 128 is silence: 128 gives 0, 255 gives 1.0 and 0 gives about -1.008, just outside the range.
    return (int(static_cast<unsigned char>(sample[0])) - 128) / 127.0;
}

double decodeSample16LE(const char* sample) {
    const auto* b = reinterpret_cast<const unsigned char*>(sample);
    // Built byte by byte, so neither alignment nor the host's byte order matters. Bytes 00 80 make
    // 0x8000, read as -32768, about -1.00003.
    return int16_t(uint16_t(b[0] | (b[1] << 8))) / 32767.0;
}

double decodeSample32floatLE(const char* sample) {
    const auto* b = reinterpret_cast<const unsigned char*>(sample);
    const uint32_t bits = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    float value;
    // Copies the bit pattern; reading the integer through a float pointer would break the aliasing
    // rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

SampleDecoder getPreferredSampleDecoder(const QAudioFormat& format) {
    if (!isUsableFormat(format))
        return nullptr;
    switch (format.sampleFormat()) {
    case QAudioFormat::UInt8:
        return decodeSample8LE;
    case QAudioFormat::Int16:
        return decodeSample16LE;
    case QAudioFormat::Float:
        return decodeSample32floatLE;
    default:
        return nullptr;
    }
}

}  // namespace AudioKit::SampleDecoding
