/*
 * Checks how sound clips become WAV bytes and back, first in memory and at the end through files
 * on disk. waveBytes writes a clip into a QByteArray and parse reads one back, so a test can
 * compare bytes, patch them at known offsets or send them round the loop. A refusal shows as a
 * null clip from the reader and as false from the writer.
 */
#include "audio/AudioClip.h"
#include "audio/QuickAudioFormat.h"
#include "audio/WaveFile.h"
#include "audio/WaveLoader.h"
#include "audio/WaveWriter.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace AudioKit;

namespace {

QByteArray waveBytes(const AudioClip& clip) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(writeWave(buffer, clip));
    return bytes;
}

std::unique_ptr<AudioClip> parse(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return readWave(buffer);
}

// The quint8 casts come first because char may be signed: 0xbb would otherwise widen to 0xffffffbb
// and spoil the upper bytes. With them 80 bb 00 00 gives 0x80 + 0xbb00 = 48000. The caller must
// see to it that at + 3 lies inside the array.
quint32 le32(const QByteArray& b, int at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}

void put32(QByteArray& b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

// A device that remembers the largest read asked of it, to see that nothing is read (or
// allocated for reading) beyond what it holds.
class WatchedBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    qint64 largestRead = 0;

protected:
    qint64 readData(char* data, qint64 size) override {
        // Notes the size asked for, not the bytes delivered: the buffer cuts a too large read
        // short without complaint, so the result alone would not show it.
        largestRead = qMax(largestRead, size);
        return QBuffer::readData(data, size);
    }
};

}  // namespace

TEST(WaveFileTest, WritesTheFortyFourByteHeader) {
    // The length is given because the zero bytes would otherwise end the literal: 44 bytes of
    // header and 2 of sound. The RIFF size 0x26 = 38 is 46 less the 8 bytes up to the end of that
    // field.
    const QByteArray golden("RIFF\x26\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x80\xbb\0\0\0\x77\x01\0\x02\0\x10\0"
                            "data\x02\0\0\0\x34\x12",
                            46);
    EXPECT_EQ(waveBytes(AudioClip(QByteArray("\x34\x12", 2), plainFormat(1, 48000, QAudioFormat::Int16))), golden);

    // Float: tag 3, 32 bits; written, but not read back.
    const QByteArray floats = waveBytes(AudioClip(QByteArray(8, 0), plainFormat(2, 44100, QAudioFormat::Float)));
    EXPECT_EQ(floats.mid(20, 2), QByteArray("\x03\0", 2));
    EXPECT_EQ(floats.mid(34, 2), QByteArray("\x20\0", 2));
    EXPECT_EQ(parse(floats), nullptr);

    QByteArray nothing;
    QBuffer buffer(&nothing);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_FALSE(writeWave(buffer, AudioClip(QByteArray(2, 0), plainFormat(1, 48000, QAudioFormat::Unknown))));
    EXPECT_FALSE(writeWave(buffer, AudioClip(QByteArray(2, 0), plainFormat(0, 48000, QAudioFormat::Int16))));
    // Both refusals share this buffer; still empty, it shows that the format is checked before the
    // first byte goes out.
    EXPECT_TRUE(nothing.isEmpty());
}

TEST(WaveFileTest, IntegerPcmRoundTripsInEveryWidthAndLayout) {
    for (auto format : {QAudioFormat::UInt8, QAudioFormat::Int16, QAudioFormat::Int32}) {
        for (int channels : {1, 2}) {
            SCOPED_TRACE(testing::Message() << format << "x" << channels);
            // Three frames: Int16 stereo makes 3 * 2 * 2 = 12 bytes, UInt8 mono an odd 3. In the
            // longer cases values pass 127 (i = 4 gives 159), which brings in bytes with the top
            // bit set.
            QByteArray pcm;
            for (int i = 0; i < 3 * bytesPerSample(format) * channels; ++i)
                pcm += char(i * 37 + 11);
            const QAudioFormat f = plainFormat(channels, 8000, format);
            const QByteArray file = waveBytes(AudioClip(pcm, f));
            EXPECT_EQ(le32(file, 28), quint32(8000 * channels * bytesPerSample(format)));
            std::unique_ptr<AudioClip> back = parse(file);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->rawData(), pcm);
            EXPECT_TRUE(sameFormat(back->rawDataFormat(), f));
        }
    }
}

// The reader takes what the writer writes and a little more, and refuses the rest without
// reading or allocating beyond the input.
TEST(WaveFileTest, ReaderRefusesDamageAndNeverReadsPastTheInput) {
    const QByteArray good = waveBytes(AudioClip(QByteArray("abcdefgh"), plainFormat(1, 8000, QAudioFormat::Int16)));
    auto with = [&](int at, const QByteArray& patch) { return good.left(at) + patch + good.mid(at + patch.size()); };
    QByteArray huge = good;
    put32(huge, 40, 0xffffffffu);
    QByteArray extended = good.left(36) + QByteArray("\x03\0xyz", 5) + good.mid(36);
    put32(extended, 16, 25);
    // A 12-byte chunk between fmt and data. The table expects its 4 bytes back as the sound,
    // although its id is not "data".
    QByteArray list = good.left(36) + QByteArray("LIST\x04\0\0\0info", 12) + good.mid(36);

    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray data;  // empty: refused
    } cases[] = {
        {"as written", good, "abcdefgh"},
        {"data short by one", good.left(good.size() - 1), {}},
        {"header cut", good.left(40), {}},
        {"declares 4 GiB", huge, {}},
        {"not RIFF", with(0, "RIFX"), {}},
        {"not WAVE", with(8, "AVI "), {}},
        {"no fmt first", with(12, "JUNK"), {}},
        {"float tag", with(20, QByteArray("\x03\0", 2)), {}},
        {"24 bits", with(34, QByteArray("\x18\0", 2)), {}},
        {"fmt extension skipped", extended, "abcdefgh"},
        {"LIST taken as the data", list, "info"},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.bytes;
        WatchedBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        std::unique_ptr<AudioClip> clip = readWave(device);
        EXPECT_EQ(bool(clip), !c.data.isEmpty());
        if (clip)
            EXPECT_EQ(clip->rawData(), c.data);
        // The floor of 64 leaves room for a header read of fixed size on short or empty input. A
        // reader that used the declared 0xffffffff as a read size would fail here.
        EXPECT_LE(device.largestRead, qMax<qint64>(bytes.size(), 64));
    }
}

TEST(WaveFileTest, FailedWritesAnswerFalse) {
    // A Linux device on which writes fail for want of space. QFile buffers so few bytes, so the
    // error appears only when they are flushed, and writeWave has to get that far before it
    // answers.
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    EXPECT_FALSE(writeWave(full, AudioClip(QByteArray(2, 0), plainFormat(1, 48000, QAudioFormat::Int16))));

    QTemporaryDir dir;
    AudioClip clip(QByteArray("abcd"), plainFormat(1, 48000, QAudioFormat::Int16));
    WaveWriter writer;
    EXPECT_FALSE(writer.writeFile(QUrl::fromLocalFile(dir.filePath("no/such/folder/a.wav")), &clip));
    EXPECT_FALSE(writer.writeFile(QUrl::fromLocalFile(dir.filePath("a.wav")), nullptr));
    EXPECT_FALSE(writer.writeFile(QUrl(QStringLiteral("https://example.org/a.wav")), &clip));

    // A good write replaces the file and reads back through the loader.
    ASSERT_TRUE(writer.writeFile(QUrl::fromLocalFile(dir.filePath("a.wav")), &clip));
    std::unique_ptr<AudioClip> back(WaveLoader().loadFile(QUrl::fromLocalFile(dir.filePath("a.wav"))));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rawData(), clip.rawData());
    EXPECT_EQ(WaveLoader().loadFile(QUrl::fromLocalFile(dir.filePath("missing.wav"))), nullptr);
}
