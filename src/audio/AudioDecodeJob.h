#pragma once
#include <QAudioFormat>
#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace AudioKit::internal {

// Decoding of WAV-family, FLAC (libsndfile) and MPEG audio (libmpg123, scanned to its exact
// length) into interleaved PCM of any rate, channel count and sample format: channels are
// averaged down or repeated up, the rate is converted by libsoxr when it differs, and the
// samples are converted without dither (so a file already in the wanted format decodes to
// its own bytes). Any thread; one call owns everything it opens.

struct DecodeResult {
    bool ok = false;
    QByteArray bytes;  // the PCM when ok
    QString error;     // the message when not
};

// Error texts the screens see.
inline constexpr const char* kFormatError = "Format error";
inline constexpr const char* kOpenError = "Decoder initialization error";
inline constexpr const char* kLengthError = "error in ma_decoder_get_available_frames()";
inline constexpr const char* kCancelled = "operation cancelled";
inline constexpr const char* kUnknownError = "unkonwn error";

// Frames of input taken per step: the cancel flag is looked at and progress reported once a step.
inline constexpr int kBlockFrames = 1024;

// The stream's length in milliseconds (truncated), or -1 when it cannot be opened or its length
// is unknown. For MPEG this scans the whole stream.
qint64 probeDurationMs(QIODevice& device);
qint64 probeDurationMs(const QString& fileName);

// What probe found, for callers that bound the output by it: input frames and rate, or
// frames -1.
struct StreamLength {
    qint64 frames = -1;
    int rate = 0;
};
StreamLength probeLength(QIODevice& device);

// Asked before every block: true ends the job with "operation cancelled".
using CancelCheck = std::function<bool()>;

// Decodes the whole stream. progress (may be empty) receives the fraction done now and then.
DecodeResult decode(QIODevice& device, const QAudioFormat& format, const CancelCheck& cancelled,
                    const std::function<void(double)>& progress = {});
DecodeResult decode(const QString& fileName, const QAudioFormat& format, const CancelCheck& cancelled,
                    const std::function<void(double)>& progress = {});

}  // namespace AudioKit::internal
