// Runs against the private PulseAudio daemon of the "pulse" fixture, whose default source is a
// sine: a missing input device is a failure here, never a reason to skip.
#include "audio/AudioClip.h"
#include "audio/AudioRecorder.h"
#include "audio/QuickAudioFormat.h"
#include "audio/WaveFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace AudioKit;

namespace {

class AudioRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        input = QMediaDevices::defaultAudioInput();
        ASSERT_FALSE(input.isNull()) << "no input device: is the fixture's PulseAudio daemon running?";
        recorder.setAudioInput(input);
        recorder.setOutputLocation(QUrl::fromLocalFile(dir.filePath("take.wav")));
    }
    QTemporaryDir dir;
    QAudioDevice input;
    AudioRecorder recorder;
};

int peakOf(const AudioClip& clip) {
    int peak = 0;
    const QByteArray& pcm = clip.rawData();
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2) {
        qint16 v;
        std::memcpy(&v, pcm.constData() + i, 2);
        peak = qMax(peak, qAbs(int(v)));
    }
    return peak;
}

}  // namespace

// About a second of the sine source lands in a WAV of the format the source delivered; a second
// record() while recording changes nothing, and stop() while stopped neither.
TEST_F(AudioRecorderTest, RecordsAboutASecondOfTheSourceIntoAWaveFile) {
    recorder.setAudioFormat(plainFormat(1, 44100, QAudioFormat::Int16));
    QSignalSpy states(&recorder, &AudioRecorder::recorderStateChanged);
    recorder.stop();
    EXPECT_TRUE(states.isEmpty());
    EXPECT_EQ(recorder.duration(), 0);

    recorder.record();
    recorder.record();
    ASSERT_EQ(recorder.recorderState(), AudioRecorder::RecordingState);
    EXPECT_EQ(states.size(), 1);
    QElapsedTimer waited;
    waited.start();
    while (recorder.duration() < 1000 && waited.elapsed() < 20000)
        QTest::qWait(20);
    ASSERT_GE(recorder.duration(), 1000) << "the source delivered nothing";
    recorder.stop();
    EXPECT_EQ(recorder.recorderState(), AudioRecorder::StoppedState);
    EXPECT_EQ(states.size(), 2);

    std::unique_ptr<AudioClip> take = loadWaveFile(dir.filePath("take.wav"));
    ASSERT_TRUE(take);
    EXPECT_TRUE(sameFormat(take->rawDataFormat(), plainFormat(1, 44100, QAudioFormat::Int16)));
    // The capture runs in periods; what counts is that it is about the time recorded.
    EXPECT_GE(take->duration(), 900000.0);
    EXPECT_LE(take->duration(), 3000000.0);
    EXPECT_GT(peakOf(*take), 1000) << "silence recorded";
}

// A capture that cannot start leaves the recorder stopped and writes nothing, and so does an
// output that is not a local file.
TEST_F(AudioRecorderTest, ACaptureThatCannotStartLeavesTheRecorderStopped) {
    QSignalSpy states(&recorder, &AudioRecorder::recorderStateChanged);
    recorder.record();  // the format is still all zero: no source can open it
    EXPECT_EQ(recorder.recorderState(), AudioRecorder::StoppedState);
    EXPECT_TRUE(states.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("take.wav")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    recorder.setAudioFormat(plainFormat(1, 44100, QAudioFormat::Int16));
    recorder.setOutputLocation(QUrl(QStringLiteral("https://example.org/take.wav")));
    recorder.record();
    recorder.setOutputLocation(QUrl::fromLocalFile(dir.filePath("no/such/folder/take.wav")));
    recorder.record();
    EXPECT_EQ(recorder.recorderState(), AudioRecorder::StoppedState);
    EXPECT_TRUE(states.isEmpty());
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
