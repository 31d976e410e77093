/*
 * Records an input device into a memory buffer and writes the result to disk as WAV when the
 * capture ends. A start first opens the output file, then the device, and only when both succeed
 * does it keep the file and switch to recording. A stop ends the source, wraps the buffer as a
 * clip, encodes it in memory and commits it to the file in one go. Until that commit the captured
 * sound exists only in memory.
 */
#include "audio/AudioRecorder.h"

#include "audio/AudioClip.h"
#include "audio/AudioLog.h"
#include "audio/WaveFile.h"
#include "platform/fs/SafeSave.h"

#include <QAudioSource>

namespace AudioKit {

AudioRecorder::AudioRecorder(QObject* parent) : QObject(parent) {}

// Only the source is stopped here, because it writes into m_buffer; a capture still running is not
// saved.
AudioRecorder::~AudioRecorder() {
    if (m_source)
        m_source->stop();
}

void AudioRecorder::setOutputLocation(const QUrl& url) {
    if (url == m_outputLocation)
        return;
    m_outputLocation = url;
    emit outputLocationChanged();
}

void AudioRecorder::setAudioInput(const QAudioDevice& device) {
    if (device == m_audioInput)
        return;
    m_audioInput = device;
    emit audioInputChanged();
}

void AudioRecorder::setAudioFormat(const QAudioFormat& format) {
    if (sameFormat(format, m_audioFormat))
        return;
    m_audioFormat = plainFormat(format.channelCount(), format.sampleRate(), format.sampleFormat());
    emit audioFormatChanged();
}

// Counts whole frames in the captured bytes. At 48000 Hz mono 16-bit a frame is 2 bytes, so 480000
// bytes are 240000 frames, and 240000 * 1000 / 48000 gives 5000 ms.
qlonglong AudioRecorder::duration() const {
    if (!m_source)
        return 0;
    // What was captured, not QAudioSource::processedUSecs(): the PulseAudio backend answers
    // the stream's clock there, which runs up to seconds ahead of the samples delivered, so a
    // capture stopped at "5 s" would hold less.
    const QAudioFormat format = m_source->format();
    const qint64 frameBytes = qint64(bytesPerSample(format.sampleFormat())) * format.channelCount();
    if (frameBytes <= 0 || format.sampleRate() <= 0)
        return 0;
    // The buffer is emptied once a recording ends, so from then on the length comes from the byte
    // count stop() put aside.
    const qint64 bytes = m_state == RecordingState ? m_buffer.data().size() : m_capturedBytes;
    return bytes / frameBytes * 1000 / format.sampleRate();
}

void AudioRecorder::record() {
    if (m_state == RecordingState || !m_outputLocation.isLocalFile())
        return;
    // Opened before the device is touched, so an output that cannot be written ends the attempt
    // while the last recording's length is still intact.
    auto file = std::make_unique<SafeSave::SafeSaveFile>();
    const SafeSave::Result opened = file->open(m_outputLocation.toLocalFile().toStdString());
    if (!opened) {
        qCWarning(lcAudio) << "recording not started:" << QString::fromStdString(opened.message);
        return;
    }
    // QBuffer ignores setData() while it is open, so it has to be closed first.
    m_buffer.close();
    m_buffer.setData(QByteArray());
    m_buffer.open(QIODevice::WriteOnly | QIODevice::Truncate);

    m_source.reset();
    m_source = std::make_unique<QAudioSource>(m_audioInput, m_audioFormat);
    m_source->start(&m_buffer);
    // Without this check a source that could not open would leave the recorder "recording"
    // for ever with nothing coming in.
    if (m_source->error() != QAudio::NoError) {
        qCWarning(lcAudio) << "recording not started: the input" << m_audioInput.description()
                           << "failed with error" << m_source->error();
        m_source->stop();
        m_buffer.close();
        file->cancel();
        return;
    }
    // Handed over only now that the capture runs: stop() uses m_file without a null check and
    // relies on the recording state implying one.
    m_file = std::move(file);
    setState(RecordingState);
}

void AudioRecorder::stop() {
    if (m_state == StoppedState)
        return;
    m_source->stop();
    m_buffer.close();
    const AudioClip clip(m_buffer.data(), m_source->format());
    QByteArray wave;
    QBuffer out(&wave);
    out.open(QIODevice::WriteOnly);
    // Stands as the result when writeWave() refuses the clip, so that case takes the same
    // warn-and-cancel path as a failed write or commit.
    SafeSave::Result saved = SafeSave::Result::failure(0, "the captured format cannot be written as WAV");
    if (writeWave(out, clip)) {
        saved = m_file->write(wave.constData(), size_t(wave.size()));
        if (saved)
            saved = m_file->commit();
    }
    if (!saved) {
        qCWarning(lcAudio) << "recording not saved:" << QString::fromStdString(saved.message);
        m_file->cancel();
    }
    m_file.reset();
    // Read before the buffer is cleared on the next line, or duration() would fall to 0 after each
    // recording.
    m_capturedBytes = m_buffer.data().size();
    m_buffer.setData(QByteArray());
    setState(StoppedState);
}

void AudioRecorder::setState(RecorderState state) {
    if (state == m_state)
        return;
    m_state = state;
    emit recorderStateChanged();
}

}  // namespace AudioKit
