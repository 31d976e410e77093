/*
 * Checks raw audio bytes on their way from storage to normalised samples. Byte counts become
 * frames and microseconds through the clip's format, a decoder is picked from that same format,
 * and a view made by the provider applies it across the clip's bytes. Expected values are exact
 * doubles compared without tolerance, so a change of scale or rounding in the tested code shows up
 * here. Unusable formats must give zero frames, a null decoder or a null view.
 */
#include "audio/AudioClip.h"
#include "audio/BinaryArray.h"
#include "audio/QuickAudioFormat.h"
#include "audio/SampleDecoding.h"
#include "audio/SampleView.h"
#include "audio/SampleViewProvider.h"

#include <gtest/gtest.h>

#include <memory>

using namespace AudioKit;

TEST(BinaryArrayTest, HashIsTheUnsignedByteSumAndFollowsSetData) {
    const struct {
        QByteArray bytes;
        uint hash;
    } cases[] = {
        {QByteArray("\x01\xff\x80", 3), 384},
        {QByteArray("abc"), 294},
        {QByteArray(), 0},
        // 2^32 / 255 bytes of 0xff and a little more wrap around.
        {QByteArray(16843010, '\xff'), uint((quint64(16843010) * 255) & 0xffffffffu)},
    };
    // One array serves all cases, so a hash that accumulated across setData calls would fail.
    // Bytes count as unsigned: 1 + 255 + 128 = 384, where signed chars would give -128. The last
    // case sums to 4294967550 and wraps to 254.
    BinaryArray array;
    for (const auto& c : cases) {
        array.setData(c.bytes);
        EXPECT_EQ(array.hash(), c.hash);
        EXPECT_EQ(array.data(), c.bytes);
    }
}

TEST(AudioClipTest, FramesAndDurationsFollowTheFormatAndDropFractions) {
    const AudioClip second(QByteArray(88200, 0), plainFormat(1, 44100, QAudioFormat::Int16));
    EXPECT_EQ(second.frameCount(), 44100);
    EXPECT_EQ(second.duration(), 1000000.0);
    EXPECT_EQ(second.durationForFrames(22050), 500000.0);
    // 250000.7 µs is about 11025.03 frames, and the fraction is dropped. A result too large for
    // int must saturate at its maximum.
    EXPECT_EQ(second.framesForDuration(250000.7), 11025);
    EXPECT_EQ(second.framesForDuration(1e300), std::numeric_limits<int>::max());

    // Only whole frames count: 10 bytes at 4 per frame give 2, and 25 bytes at 12 per frame give
    // 2.
    const struct {
        QAudioFormat format;
        int bytes;
        int frames;
    } cases[] = {
        {plainFormat(2, 48000, QAudioFormat::Int16), 10, 2},
        {plainFormat(2, 8000, QAudioFormat::UInt8), 5, 2},
        {plainFormat(3, 8000, QAudioFormat::Float), 25, 2},
        {plainFormat(1, 48000, QAudioFormat::Unknown), 100, 0},
        {plainFormat(0, 48000, QAudioFormat::Int16), 100, 0},
        {plainFormat(1, 0, QAudioFormat::Int16), 100, 0},
    };
    for (const auto& c : cases) {
        const AudioClip clip(QByteArray(c.bytes, 0), c.format);
        EXPECT_EQ(clip.frameCount(), c.frames) << c.bytes;
        if (c.frames == 0)
            EXPECT_EQ(clip.duration(), 0.0);
    }
    // The clone has no parent, so the unique_ptr is its sole owner, while the sample bytes stay
    // shared rather than copied.
    std::unique_ptr<AudioClip> copy(second.clone());
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_TRUE(copy->rawData().isSharedWith(second.rawData()));
}

TEST(SampleDecodingTest, DecodersAndTheirChoiceByFormat) {
    using namespace SampleDecoding;
    EXPECT_EQ(decodeSample8LE("\x80"), 0.0);
    EXPECT_EQ(decodeSample8LE("\xff"), 1.0);
    // Eight-bit samples are centred on 128 and divided by 127, so the lowest value lands slightly
    // below -1.
    EXPECT_EQ(decodeSample8LE("\x00"), -128 / 127.0);
    EXPECT_EQ(decodeSample16LE("\x00\x80"), -32768 / 32767.0);
    EXPECT_EQ(decodeSample16LE("\xff\x7f"), 1.0);
    EXPECT_EQ(decodeSample32floatLE("\x00\x00\xc0\xbf"), -1.5);

    EXPECT_EQ(getPreferredSampleDecoder(plainFormat(1, 8000, QAudioFormat::UInt8)), &decodeSample8LE);
    EXPECT_EQ(getPreferredSampleDecoder(plainFormat(1, 8000, QAudioFormat::Int16)), &decodeSample16LE);
    EXPECT_EQ(getPreferredSampleDecoder(plainFormat(1, 8000, QAudioFormat::Float)), &decodeSample32floatLE);
    EXPECT_EQ(getPreferredSampleDecoder(plainFormat(1, 8000, QAudioFormat::Int32)), nullptr);
    EXPECT_EQ(getPreferredSampleDecoder(plainFormat(0, 8000, QAudioFormat::Int16)), nullptr);
    EXPECT_EQ(getPreferredSampleDecoder(plainFormat(1, 8000, QAudioFormat::SampleFormat(9))), nullptr);
}

// The view reads channels interleaved and never past the bytes (the bytes sit in a buffer of
// their exact size, so AddressSanitizer sees any read beyond).
TEST(SampleViewTest, ReadsInterleavedSamplesWithinTheBytesOnly) {
    const std::vector<char> storage{0, 0, 0, 0x40, 0, char(0xc0), 1, 0, 2, 0};  // 5 Int16 samples
    // fromRawData does not copy, so storage has to outlive the clip and the view.
    const QByteArray bytes = QByteArray::fromRawData(storage.data(), qsizetype(storage.size()));
    const AudioClip clip(bytes, plainFormat(2, 48000, QAudioFormat::Int16));
    SampleViewProvider provider;
    std::unique_ptr<SampleView> view(provider.fromClip(const_cast<AudioClip*>(&clip)));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->sampleCount(), 5);

    // An offset equal to the sample count answers 0, one beyond it or negative answers -1, and 3
    // samples asked at offset 4 yield 1.
    const struct {
        int size, offset, answer;
    } cases[] = {{5, 0, 5}, {8, 0, 5}, {2, 1, 2}, {3, 4, 1}, {3, 5, 0}, {3, 6, -1}, {3, -1, -1}, {0, 0, 0}};
    for (const auto& c : cases) {
        // The 9.0 filler reveals any write made by a rejected call.
        QList<double> out(c.size, 9.0);
        EXPECT_EQ(view->getSamples(out, c.offset), c.answer) << c.size << "@" << c.offset;
        EXPECT_EQ(out.size(), c.size);
        if (c.answer < 0)
            EXPECT_EQ(out, QList<double>(c.size, 9.0));
    }
    QList<double> all(5);
    view->getSamples(all, 0);
    EXPECT_EQ(all, (QList<double>{0.0, 16384 / 32767.0, -16384 / 32767.0, 1 / 32767.0, 2 / 32767.0}));

    const AudioClip int32(QByteArray(8, 0), plainFormat(1, 48000, QAudioFormat::Int32));
    EXPECT_EQ(provider.fromClip(const_cast<AudioClip*>(&int32)), nullptr);
    EXPECT_EQ(provider.fromClip(nullptr), nullptr);
}
