#include "audio/AudioClip.h"
#include "audio/PeakExtractor.h"
#include "audio/QuickAudioFormat.h"
#include "audio/SampleDecoding.h"
#include "audio/SampleView.h"
#include "audio/Trimmer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace AudioKit;

namespace {

const QList<double> kSamples{0.1, -0.5, 0.2, 0.3, 0.9, -0.1};

QList<double> peaks(const QList<double>& samples, int offset, int max, int step, int wanted, int* answer = nullptr) {
    QList<double> out(wanted, 42.0);
    const int n = PeakExtractor::extract(samples, out, offset, max, step);
    if (answer)
        *answer = n;
    out.resize(qMax(n, 0));
    return out;
}

}  // namespace

TEST(PeakExtractorTest, PeaksOverlapByOneGroupAndSkipTheLastPartialGroup) {
    const struct {
        int offset, max, step, wanted;
        QList<double> expected;
        int answer;
    } cases[] = {
        {0, 6, 2, 3, {-0.5, -0.5, 0.9}, 3},
        {0, 6, 2, 1, {0.9}, 1},
        {0, 6, 4, 3, {-0.5}, 1},     // one whole group; the last two samples are never looked at
        // One peak per group, each range still reaching back over the group before.
        {0, 6, 1, 6, {0.1, -0.5, -0.5, 0.3, 0.9, 0.9}, 6},
        {0, 6, 1, 10, {0.1, -0.5, -0.5, 0.3, 0.9, 0.9}, 6},
        {2, 100, 2, 2, {0.3, 0.9}, 2},
        {1, 3, 1, 3, {-0.5, -0.5, 0.3}, 3},
        {0, 6, 7, 3, {}, 0},  // no whole group
        {0, 6, 2, 0, {}, 0},
        {0, 6, 0, 3, {}, 0},  // no step
        {6, 6, 2, 3, {}, -1},
        {9, 6, 2, 3, {}, -1},
        {-1, 6, 2, 3, {}, -1},
        {0, -1, 2, 3, {}, -1},
        {0, 0, 2, 3, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << "+" << c.max << " step " << c.step << " x" << c.wanted);
        int answer = 0;
        EXPECT_EQ(peaks(kSamples, c.offset, c.max, c.step, c.wanted, &answer), c.expected);
        EXPECT_EQ(answer, c.answer);
    }
}

// A view of the same values gives the same peaks; its window is cut at the bytes it holds, and
// every offset and count stays inside them (exact-size storage for AddressSanitizer).
TEST(PeakExtractorTest, SampleViewWindowsStayInsideTheBytes) {
    std::vector<char> storage(kSamples.size() * 4);
    for (int i = 0; i < kSamples.size(); ++i) {
        const float v = float(kSamples[i]);
        std::memcpy(storage.data() + 4 * i, &v, 4);
    }
    const SampleView view(QByteArray::fromRawData(storage.data(), qsizetype(storage.size())),
                          SampleDecoding::decodeSample32floatLE, 4);
    QList<double> out(3);
    ASSERT_EQ(PeakExtractor::extract(view, out, 0, 6, 2), 3);
    EXPECT_EQ(out, (QList<double>{float(-0.5), float(-0.5), float(0.9)}));

    for (int offset = -2; offset <= 8; ++offset)
        for (int max : {-1, 0, 1, 5, 6, 7, 1 << 30})
            for (int step : {-1, 0, 1, 2, 3, 7})
                for (int wanted : {0, 1, 4, 10}) {
                    QList<double> a(wanted), b(wanted);
                    QList<double> list;
                    for (float v : {0.1f, -0.5f, 0.2f, 0.3f, 0.9f, -0.1f})
                        list << v;
                    ASSERT_EQ(PeakExtractor::extract(view, a, offset, max, step),
                              PeakExtractor::extract(list, b, offset, max, step));
                    ASSERT_EQ(a, b);
                    ASSERT_EQ(a.size(), wanted);
                }
}

TEST(TrimmerTest, CutsWholeFramesAndKeepsTheFormat) {
    const QAudioFormat stereo = plainFormat(2, 48000, QAudioFormat::Int16);
    QByteArray bytes;
    for (int i = 0; i < 10; ++i)
        bytes += QByteArray(4, char('a' + i));
    const AudioClip source(bytes, stereo);
    const struct {
        int offset, max;
        QByteArray expected;
    } cases[] = {
        {0, 100, bytes},
        {0, 10, bytes},
        {2, 3, bytes.mid(8, 12)},
        {8, 5, bytes.mid(32)},
        {10, 5, {}},
        {11, 5, {}},
        {3, 0, {}},
        {-4, 2, bytes.left(8)},
        {2, -1, {}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<AudioClip> cut(Trimmer::trim(source, c.offset, c.max));
        EXPECT_EQ(cut->rawData(), c.expected) << c.offset << "+" << c.max;
        EXPECT_TRUE(sameFormat(cut->rawDataFormat(), stereo));
        EXPECT_EQ(cut->parent(), nullptr);
    }
    const AudioClip pad(QByteArray(2 * 80000, 0), plainFormat(1, 48000, QAudioFormat::Int16));
    std::unique_ptr<AudioClip> second(Trimmer().trim(const_cast<AudioClip*>(&pad), 24000, 48000));
    EXPECT_EQ(second->rawData().size(), 96000);
    EXPECT_EQ(Trimmer().trim(nullptr, 0, 1), nullptr);
}
