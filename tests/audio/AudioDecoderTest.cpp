#include "AudioFixtures.h"

#include "audio/AudioClip.h"
#include "audio/AudioDecodeJob.h"
#include "audio/AudioDecoder.h"
#include "audio/AudioKit.h"
#include "audio/QuickAudioFormat.h"
#include "audio/WaveFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace AudioKit;
using namespace AudioFixtures;

namespace {

const QAudioFormat kPadFormat = plainFormat(1, 48000, QAudioFormat::Int16);

internal::DecodeResult decodeFile(const QString& path, const QAudioFormat& format = kPadFormat) {
    return internal::decode(path, format, [] { return false; });
}

qint64 frames(const internal::DecodeResult& r, const QAudioFormat& f) {
    return r.bytes.size() / (bytesPerSample(f.sampleFormat()) * f.channelCount());
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class AudioDecodeJobTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

}  // namespace

// Three seconds of 44.1 kHz stereo in every accepted container come out as three seconds at
// 48 kHz mono, and the probe says 3000 ms. The MP3 without its Xing frame is the case a decoder
// trusting the first frame's estimate cuts to a fraction of a second.
TEST_F(AudioDecodeJobTest, ThreeSecondsInEveryFormatDecodeToThreeSecondsAtTheRequestedFormat) {
    ASSERT_TRUE(writeSine(path("a.wav"), kWav16, 2, 44100, 3.0));
    ASSERT_TRUE(writeSine(path("a.flac"), kFlac16, 2, 44100, 3.0));
    ASSERT_TRUE(writeSine(path("a.mp3"), kMp3, 2, 44100, 3.0));
    const QByteArray headerless = withoutXingFrame(readAll(path("a.mp3")));
    ASSERT_FALSE(headerless.isEmpty()) << "the encoder wrote no Xing/Info frame";
    ASSERT_TRUE(writeBytes(path("noxing.mp3"), headerless));

    struct Case {
        const char* file;
        qint64 minFrames, maxFrames;  // at 48 kHz
        qint64 minMs, maxMs;
    };
    // Without the Xing frame the encoder's delay and padding are no longer known and stay in.
    const Case cases[] = {
        {"a.wav", 143999, 144001, 3000, 3000},
        {"a.flac", 143999, 144001, 3000, 3000},
        {"a.mp3", 143999, 144001, 3000, 3000},
        {"noxing.mp3", 143999, 146500, 3000, 3060},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const qint64 ms = internal::probeDurationMs(path(c.file));
        EXPECT_GE(ms, c.minMs);
        EXPECT_LE(ms, c.maxMs);
        const internal::DecodeResult r = decodeFile(path(c.file));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_GE(frames(r, kPadFormat), c.minFrames);
        EXPECT_LE(frames(r, kPadFormat), c.maxFrames);
    }
}

// A sound already in the wanted format decodes to its own bytes, so re-importing a pad's sound
// keeps its hash; other formats convert without dither and channels repeat on the way up.
TEST_F(AudioDecodeJobTest, ConversionIsExactAtTheSameFormatAndScaledForOthers) {
    QByteArray pcm(2 * 4800, Qt::Uninitialized);
    const std::vector<float> wave = sine(4800, 1, 48000, 997);
    for (int i = 0; i < 4800; ++i) {
        const qint16 v = i == 7 ? qint16(-32768) : i == 8 ? qint16(32767) : qint16(std::lrint(wave[i] * 60000));
        std::memcpy(pcm.data() + 2 * i, &v, 2);
    }
    ASSERT_TRUE(saveWaveFile(path("pad.wav"), AudioClip(pcm, kPadFormat)));

    const internal::DecodeResult same = decodeFile(path("pad.wav"));
    ASSERT_TRUE(same.ok);
    EXPECT_EQ(QCryptographicHash::hash(same.bytes, QCryptographicHash::Sha1),
              QCryptographicHash::hash(pcm, QCryptographicHash::Sha1));

    auto sample16 = [&](int i) {
        qint16 v;
        std::memcpy(&v, pcm.constData() + 2 * i, 2);
        return v;
    };
    struct Case {
        QAudioFormat::SampleFormat format;
        double (*expected)(qint16);
        double (*decoded)(const char*);
    };
    const Case cases[] = {
        {QAudioFormat::UInt8, [](qint16 v) { return double(qBound(0L, std::lrint(v / 256.0) + 128, 255L)); },
         [](const char* p) { return double(static_cast<unsigned char>(*p)); }},
        {QAudioFormat::Int32, [](qint16 v) { return double(v) * 65536; },
         [](const char* p) {
             qint32 v;
             std::memcpy(&v, p, 4);
             return double(v);
         }},
        {QAudioFormat::Float, [](qint16 v) { return v / 32768.0; },
         [](const char* p) {
             float v;
             std::memcpy(&v, p, 4);
             return double(v);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        const QAudioFormat stereo = plainFormat(2, 48000, c.format);
        const internal::DecodeResult r = decodeFile(path("pad.wav"), stereo);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(frames(r, stereo), 4800);
        const int size = bytesPerSample(c.format);
        for (int i = 0; i < 4800; ++i) {
            const char* frame = r.bytes.constData() + 2 * size * i;
            ASSERT_EQ(c.decoded(frame), c.expected(sample16(i))) << i;
            ASSERT_EQ(c.decoded(frame + size), c.decoded(frame)) << i;
        }
    }
}

// What the decoder cannot or will not take gets the screens' texts; a truncated MP3 is not an
// error but a shorter sound.
TEST_F(AudioDecodeJobTest, BadInputGetsItsMessageAndTruncatedInputAShorterSound) {
    ASSERT_TRUE(writeBytes(path("notes.txt"), QByteArray("These are not the sounds you are looking for.\n").repeated(80)));
    ASSERT_TRUE(writeSine(path("a.aiff"), SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 44100, 0.5));
    ASSERT_TRUE(writeSine(path("a.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 0.5));
    ASSERT_TRUE(writeSine(path("a.wav"), kWav16, 1, 44100, 0.5));

    struct Case {
        const char* file;
        QAudioFormat format;
        const char* error;
    };
    const Case cases[] = {
        {"a.wav", QAudioFormat(), internal::kFormatError},
        {"a.wav", plainFormat(0, 48000, QAudioFormat::Int16), internal::kFormatError},
        {"a.wav", plainFormat(1, 0, QAudioFormat::Int16), internal::kFormatError},
        {"notes.txt", kPadFormat, internal::kOpenError},
        {"a.aiff", kPadFormat, internal::kOpenError},
        {"a.ogg", kPadFormat, internal::kOpenError},
        {"missing.wav", kPadFormat, internal::kOpenError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const internal::DecodeResult r = decodeFile(path(c.file), c.format);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QLatin1String(c.error));
        EXPECT_TRUE(r.bytes.isEmpty());
    }
    for (const char* refused : {"notes.txt", "a.aiff", "a.ogg", "missing.wav"})
        EXPECT_EQ(internal::probeDurationMs(path(refused)), -1) << refused;

    ASSERT_TRUE(writeSine(path("long.mp3"), kMp3, 2, 44100, 4.0));
    const QByteArray mp3 = readAll(path("long.mp3"));
    ASSERT_TRUE(writeBytes(path("cut.mp3"), mp3.left(mp3.size() / 2)));
    const internal::DecodeResult cut = decodeFile(path("cut.mp3"));
    ASSERT_TRUE(cut.ok) << cut.error.toStdString();
    EXPECT_GT(frames(cut, kPadFormat), 48000 * 1.5);
    EXPECT_LT(frames(cut, kPadFormat), 48000 * 2.5);
}

namespace {

QByteArray le(quint32 v, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
    return out;
}

QByteArray riffChunk(const char* id, const QByteArray& body) {
    return QByteArray(id, 4) + le(quint32(body.size()), 4) + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

QByteArray fmtChunk(int tag, int channels, int rate, int bits) {
    const int block = channels * ((bits + 7) / 8);
    return riffChunk("fmt ", le(tag, 2) + le(channels, 2) + le(rate, 4) + le(rate * block, 4) + le(block, 2) + le(bits, 2));
}

QByteArray riffWave(const QByteArray& chunks) {
    return "RIFF" + le(quint32(4 + chunks.size()), 4) + "WAVE" + chunks;
}

}  // namespace

// Files that are not audio, or are damaged past reading, are refused with the format message;
// none becomes a short silent sound that could be sent to a pad. Several of them carry real MPEG
// frames further in, where a decoder that hunts for a sync word would find them.
TEST_F(AudioDecodeJobTest, WhatIsNotAudioIsRefusedRatherThanDecodedToSilence) {
    ASSERT_TRUE(writeSine(path("s.mp3"), kMp3, 1, 22050, 0.3));
    const QByteArray mp3 = readAll(path("s.mp3"));
    ASSERT_GT(mp3.size(), 600);
    const QByteArray frames = mp3.right(600);  // frames from the middle of a stream
    ASSERT_TRUE(writeSine(path("s.flac"), kFlac16, 1, 22050, 0.1));
    QByteArray flac = readAll(path("s.flac"));
    ASSERT_TRUE(flac.startsWith("fLaC"));
    flac[3] = 'X';

    QByteArray pcm;
    for (const float v : sine(400, 1, 22050))
        pcm += le(quint32(qint16(v * 32767)), 2);
    QByteArray garbage;
    quint32 x = 0x2545f491;
    for (int i = 0; i < 700; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        garbage.append(char(x & 0xff));
    }
    const QByteArray elf = QByteArray("\x7f" "ELF\x02\x01\x01", 7) + QByteArray(57, '\0') + garbage.left(200) + frames;

    struct Case {
        const char* file;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"garbage.mp3", garbage + frames},
        {"program.mp3", elf},
        {"badmagic.flac", flac + frames},
        {"databeforefmt.wav", riffWave(riffChunk("data", pcm + frames) + fmtChunk(1, 1, 22050, 16))},
        {"nochannels.wav", riffWave(fmtChunk(1, 0, 22050, 16) + riffChunk("data", pcm + frames))},
        {"53bit.wav", riffWave(fmtChunk(1, 1, 22050, 53) + riffChunk("data", pcm + frames))},
        {"mulaw16.wav", riffWave(fmtChunk(7, 1, 22050, 16) + riffChunk("data", pcm))},
        {"alaw16.wav", riffWave(fmtChunk(6, 1, 22050, 16) + riffChunk("data", pcm))},
        {"onesync.mp3", QByteArray("\xff\xfb\x90\x64", 4) + garbage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(writeBytes(path(c.file), c.bytes));
        const internal::DecodeResult r = decodeFile(path(c.file));
        EXPECT_FALSE(r.ok) << r.bytes.size() << " bytes decoded";
        EXPECT_EQ(r.error, QLatin1String(internal::kOpenError));
        EXPECT_EQ(internal::probeDurationMs(path(c.file)), -1);
    }

    // What real files carry in front of their frames is still taken: ID3 tags, and the zero
    // padding some taggers leave after one. A companded WAV with its 8-bit header stays valid.
    const QByteArray id3 = QByteArray("ID3\x04\x00\x00", 6) + le(0, 3) + QByteArray(1, char(20)) + QByteArray(20, '\0');
    ASSERT_TRUE(writeBytes(path("tagged.mp3"), id3 + id3 + QByteArray(100, '\0') + mp3));
    ASSERT_TRUE(writeBytes(path("mulaw8.wav"), riffWave(fmtChunk(7, 1, 22050, 8) + riffChunk("data", pcm))));
    for (const char* good : {"s.mp3", "tagged.mp3", "mulaw8.wav"}) {
        SCOPED_TRACE(good);
        const internal::DecodeResult r = decodeFile(path(good));
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_GT(r.bytes.size(), 0);
    }
}

namespace {

class AudioDecoderTest : public AudioDecodeJobTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeSine(path("a.flac"), kFlac16, 2, 44100, 3.0));
        decoder.setDesiredFormat(kPadFormat);
    }
    AudioDecoder decoder;
};

// Waits for the decoder's verdict, with a time-out far above what the job takes.
bool waitForEnd(QSignalSpy& finished, QSignalSpy& error) {
    for (int i = 0; i < 600 && finished.isEmpty() && error.isEmpty(); ++i)
        finished.wait(100);
    return !finished.isEmpty() || !error.isEmpty();
}

}  // namespace

// The clip arrives on the GUI thread with progress up to 1, and the probe runs once per source.
TEST_F(AudioDecoderTest, DecodesOnItsThreadAndHandsTheClipToTheGuiThread) {
    QSignalSpy durations(&decoder, &AudioDecoder::durationChanged);
    QSignalSpy sources(&decoder, &AudioDecoder::sourceChanged);
    const QUrl url = QUrl::fromLocalFile(path("a.flac"));
    decoder.setSource(url);
    decoder.setSource(url);
    EXPECT_EQ(durations.size(), 1);
    EXPECT_EQ(sources.size(), 1);
    EXPECT_EQ(decoder.duration(), 3000);

    QSignalSpy finished(&decoder, &AudioDecoder::finished);
    QSignalSpy error(&decoder, &AudioDecoder::error);
    QSignalSpy progress(&decoder, &AudioDecoder::progressChanged);
    decoder.start();
    ASSERT_TRUE(waitForEnd(finished, error));
    ASSERT_EQ(finished.size(), 1) << error.value(0).value(0).toString().toStdString();
    std::unique_ptr<AudioClip> clip(finished.at(0).at(0).value<AudioClip*>());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->thread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(clip->parent(), nullptr);
    EXPECT_NEAR(clip->frameCount(), 144000, 1);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().at(0).toDouble(), 1.0);

    // A source that cannot be probed still becomes the source, and start reports the failure.
    decoder.setSource(QUrl::fromLocalFile(path("missing.mp3")));
    EXPECT_EQ(decoder.duration(), -1);
    EXPECT_EQ(decoder.source(), QUrl::fromLocalFile(path("missing.mp3")));
    finished.clear();
    decoder.start();
    ASSERT_TRUE(waitForEnd(finished, error));
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(error.value(0).value(0).toString(), QLatin1String(internal::kOpenError));
}

// A stop cancels the running job and the queued one (before it began); a later start works
// again. The first job is a minute long, so it is still running when its progress is seen.
TEST_F(AudioDecoderTest, StopCancelsWithNoClipAndTheNextStartRuns) {
    ASSERT_TRUE(writeSine(path("long.flac"), kFlac16, 2, 44100, 60.0));
    decoder.setSource(QUrl::fromLocalFile(path("long.flac")));
    QSignalSpy finished(&decoder, &AudioDecoder::finished);
    QSignalSpy error(&decoder, &AudioDecoder::error);
    QSignalSpy progress(&decoder, &AudioDecoder::progressChanged);
    decoder.start();
    ASSERT_TRUE(progress.wait(30000));
    decoder.start();
    decoder.stop();
    ASSERT_TRUE(waitForEnd(finished, error));
    for (int i = 0; i < 50 && error.size() < 2; ++i)
        error.wait(100);
    EXPECT_EQ(error.size(), 2);
    for (const auto& args : error)
        EXPECT_EQ(args.at(0).toString(), QLatin1String(internal::kCancelled));
    EXPECT_TRUE(finished.isEmpty());

    error.clear();
    decoder.setSource(QUrl::fromLocalFile(path("a.flac")));
    decoder.start();
    ASSERT_TRUE(waitForEnd(finished, error));
    ASSERT_EQ(finished.size(), 1);
    delete finished.at(0).at(0).value<AudioClip*>();
}

namespace {
QStringList g_warnings;
void recordWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << text;
}
}  // namespace

// From QML, with the decoder owned by the script engine: the clip is the engine's too and is
// collected once nothing refers to it, with no complaint about threads.
TEST_F(AudioDecoderTest, AScriptOwnedDecodersClipIsCollectedQuietly) {
    AudioKit::registerTypesInQml();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import AudioKit 1.0
        QtObject {
            property int frames: -1
            property string failure
            property AudioDecoder decoder: AudioDecoder {
                desiredFormat { sampleRate: 48000; channelCount: 1; sampleFormat: AudioFormat.Int16 }
                onFinished: function(clip) { frames = clip.frameCount }
                onError: function(message) { failure = message }
            }
        })", QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* qmlDecoder = root->property("decoder").value<AudioDecoder*>();
    ASSERT_TRUE(qmlDecoder);
    ASSERT_EQ(QJSEngine::objectOwnership(qmlDecoder), QJSEngine::JavaScriptOwnership);
    EXPECT_TRUE(sameFormat(qmlDecoder->desiredFormat(), kPadFormat));

    QPointer<AudioClip> clip;
    QObject::connect(qmlDecoder, &AudioDecoder::finished, [&clip](AudioClip* c) { clip = c; });
    QSignalSpy finished(qmlDecoder, &AudioDecoder::finished);
    QSignalSpy error(qmlDecoder, &AudioDecoder::error);
    qmlDecoder->setSource(QUrl::fromLocalFile(path("a.flac")));
    qmlDecoder->start();
    ASSERT_TRUE(waitForEnd(finished, error));
    EXPECT_EQ(root->property("failure").toString(), QString());
    EXPECT_NEAR(root->property("frames").toInt(), 144000, 1);
    ASSERT_TRUE(clip);
    EXPECT_EQ(QJSEngine::objectOwnership(clip), QJSEngine::JavaScriptOwnership);

    finished.clear();  // the spy holds no reference the engine sees, but be plain about it
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarnings);
    for (int i = 0; i < 10 && clip; ++i) {
        engine.collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    qInstallMessageHandler(previous);
    EXPECT_FALSE(clip);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
}
