/*
 * Converts between the format value QML fills in and QAudioFormat, and holds the format checks and
 * sizes shared by the audio code.
 */
#include "audio/QuickAudioFormat.h"

namespace AudioKit {

QuickAudioFormat::QuickAudioFormat(const QAudioFormat& format)
    : channelCount(format.channelCount()),
      sampleRate(format.sampleRate()),
      sampleFormat(static_cast<SampleFormat>(format.sampleFormat())) {
    // The cast takes any number, so one outside the enum, such as 5, becomes Unknown here.
    if (sampleFormat < Unknown || sampleFormat > Float)
        sampleFormat = Unknown;
}

QAudioFormat QuickAudioFormat::toAudioFormat() const {
    // Goes through plainFormat, so a format converted here and back comes out without its channel
    // configuration.
    return plainFormat(channelCount, sampleRate, static_cast<QAudioFormat::SampleFormat>(sampleFormat));
}

bool sameFormat(const QAudioFormat& a, const QAudioFormat& b) {
    return a.sampleRate() == b.sampleRate() && a.channelCount() == b.channelCount() &&
           a.sampleFormat() == b.sampleFormat();
}

QAudioFormat plainFormat(int channels, int rate, QAudioFormat::SampleFormat format) {
    QAudioFormat f;
    f.setChannelCount(channels);
    f.setSampleRate(rate);
    f.setSampleFormat(format);
    f.setChannelConfig(QAudioFormat::ChannelConfigUnknown);
    return f;
}

int bytesPerSample(QAudioFormat::SampleFormat format) {
    switch (format) {
    case QAudioFormat::UInt8:
        return 1;
    case QAudioFormat::Int16:
        return 2;
    case QAudioFormat::Int32:
    case QAudioFormat::Float:
        return 4;
    default:
        return 0;
    }
}

bool isUsableFormat(const QAudioFormat& format) {
    // An unknown sample format has size 0 and fails here, so a usable format has a size that can
    // be divided by.
    return format.sampleRate() >= 1 && format.channelCount() >= 1 && bytesPerSample(format.sampleFormat()) > 0;
}

}  // namespace AudioKit
