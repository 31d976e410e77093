// Reads arbitrary bytes as a WAV file; whatever is accepted must write back out and read back
// to the same samples and format.
#include "audio/AudioClip.h"
#include "audio/QuickAudioFormat.h"
#include "audio/WaveFile.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    const auto clip = AudioKit::readWave(in);
    if (!clip || !AudioKit::isUsableFormat(clip->rawDataFormat()))
        return 0;
    if (clip->rawData().size() > qsizetype(size))
        __builtin_trap();
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    if (!AudioKit::writeWave(out, *clip))
        __builtin_trap();
    out.close();
    out.open(QIODevice::ReadOnly);
    const auto again = AudioKit::readWave(out);
    if (!again || again->rawData() != clip->rawData() ||
        !AudioKit::sameFormat(again->rawDataFormat(), clip->rawDataFormat()))
        __builtin_trap();
    return 0;
}
