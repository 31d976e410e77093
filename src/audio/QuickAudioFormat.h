#pragma once
#include <QAudioFormat>
#include <QMetaType>
#include <QObject>

namespace AudioKit {

// An audio format that QML fills in as a grouped property (desiredFormat { sampleRate: 48000 }).
// A plain value; converts to and from QAudioFormat with the same three numbers.
class QuickAudioFormat {
    Q_GADGET
    Q_PROPERTY(int sampleRate MEMBER sampleRate)
    Q_PROPERTY(int channelCount MEMBER channelCount)
    Q_PROPERTY(SampleFormat sampleFormat MEMBER sampleFormat)

public:
    // Numbered as QAudioFormat::SampleFormat.
    enum SampleFormat { Unknown = 0, UInt8 = 1, Int16 = 2, Int32 = 3, Float = 4 };
    Q_ENUM(SampleFormat)

    QuickAudioFormat() = default;
    QuickAudioFormat(int channels, int rate, SampleFormat format)
        : channelCount(channels), sampleRate(rate), sampleFormat(format) {}
    explicit QuickAudioFormat(const QAudioFormat& format);

    QAudioFormat toAudioFormat() const;

    bool operator==(const QuickAudioFormat& o) const {
        return channelCount == o.channelCount && sampleRate == o.sampleRate && sampleFormat == o.sampleFormat;
    }
    bool operator!=(const QuickAudioFormat& o) const { return !(*this == o); }

    int channelCount = 0;
    int sampleRate = 0;
    SampleFormat sampleFormat = Unknown;
};

// Whether two formats carry the same rate, channel count and sample format (the channel
// configuration is not looked at).
bool sameFormat(const QAudioFormat& a, const QAudioFormat& b);
// The format with its channel configuration cleared, as every format of this library is kept.
QAudioFormat plainFormat(int channels, int rate, QAudioFormat::SampleFormat format);
// 1, 2, 4, 4 for UInt8, Int16, Int32, Float; 0 otherwise.
int bytesPerSample(QAudioFormat::SampleFormat format);
// A rate and a channel count of at least 1 and a known sample format.
bool isUsableFormat(const QAudioFormat& format);

}  // namespace AudioKit

Q_DECLARE_METATYPE(AudioKit::QuickAudioFormat)
