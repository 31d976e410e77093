// Decodes arbitrary bytes as an audio file to the pads' format (or, by the last byte, to another
// one): the job must end with a sound or a message, and a sound must be no longer than the
// probe announced.
#include "audio/AudioDecodeJob.h"
#include "audio/QuickAudioFormat.h"

#include <QBuffer>

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    const AudioKit::internal::StreamLength length = AudioKit::internal::probeLength(in);
    // A header may announce hours in a few bytes; keep each run short.
    if (length.frames < 0 || double(length.frames) / length.rate > 5.0)
        return 0;

    QAudioFormat format = AudioKit::plainFormat(1, 48000, QAudioFormat::Int16);
    if (size > 0 && data[size - 1] % 4 == 1)
        format = AudioKit::plainFormat(2, 22050, QAudioFormat::Float);
    else if (size > 0 && data[size - 1] % 4 == 2)
        format = AudioKit::plainFormat(3, 8000, QAudioFormat::UInt8);
    in.seek(0);
    const AudioKit::internal::DecodeResult r = AudioKit::internal::decode(in, format, [] { return false; });
    if (r.ok == !r.error.isEmpty())
        __builtin_trap();
    if (r.ok) {
        const qint64 frames = r.bytes.size() / (AudioKit::bytesPerSample(format.sampleFormat()) * format.channelCount());
        const double bound = std::ceil(double(length.frames) * format.sampleRate() / length.rate) + 64;
        if (double(frames) > bound)
            __builtin_trap();
    }
    return 0;
}
