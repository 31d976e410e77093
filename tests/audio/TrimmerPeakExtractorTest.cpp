/*
 * Checks the peak search and the frame cutting against values worked out by hand, first through
 * direct C++ calls and then through a QML component. One signal of six samples runs through the
 * peak tests, so their expected numbers can be compared with each other. The table test fixes what
 * the list form must answer, and the sweep then uses that form as the reference for the
 * byte-backed view. The tests share nothing but constant samples and a helper, so they can run in
 * any order.
 */
#include "audio/AudioClip.h"
#include "audio/AudioKit.h"
#include "audio/PeakExtractor.h"
#include "audio/QuickAudioFormat.h"
#include "audio/SampleDecoding.h"
#include "audio/SampleView.h"
#include "audio/Trimmer.h"
#include "framework/quicktoolkit/PackedRealArray.h"

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace AudioKit;

namespace {

// The peak is the sample furthest from zero with its sign kept: -0.5 must win over 0.2 and 0.3,
// and lose to 0.9.
const QList<double> kSamples{0.1, -0.5, 0.2, 0.3, 0.9, -0.1};

// Compared as std::vector: QList's operator== hands memcmp a null pointer for empty lists.
std::vector<double> peaks(const QList<double>& samples, int offset, int max, int step, int wanted,
                          int* answer = nullptr) {
    // 42.0 occurs in no expected list, so an entry that is counted in the answer but never written
    // shows up as a mismatch.
    QList<double> out(wanted, 42.0);
    const int n = PeakExtractor::extract(samples, out, offset, max, step);
    if (answer)
        *answer = n;
    // A refused call answers -1; clamping it to 0 gives an empty result instead of an end before
    // the beginning.
    return std::vector<double>(out.begin(), out.begin() + qMax(n, 0));
}

}  // namespace

// With step 2 the groups are (0.1, -0.5), (0.2, 0.3) and (0.9, -0.1). The second peak also covers
// the first group, hence -0.5 twice. When one peak is wanted, all three groups fold into it and
// give 0.9. The overlap never reaches before the offset: starting at 2, the first peak is 0.3,
// although -0.5 lies just before it. An answer of 0 means a valid start with nothing to produce,
// while -1 means an offset outside the samples or a max below 1.
TEST(PeakExtractorTest, PeaksOverlapByOneGroupAndSkipTheLastPartialGroup) {
    const struct {
        int offset, max, step, wanted;
        std::vector<double> expected;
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
    // fromRawData does not copy, so storage must outlive the view, and a read past its 24 bytes is
    // a read past the heap block.
    const SampleView view(QByteArray::fromRawData(storage.data(), qsizetype(storage.size())),
                          SampleDecoding::decodeSample32floatLE, 4);
    QList<double> out(3);
    ASSERT_EQ(PeakExtractor::extract(view, out, 0, 6, 2), 3);
    // The expected values are narrowed to float first, because 0.9 as a double differs from the
    // 0.9f that was stored.
    EXPECT_EQ(out, (QList<double>{float(-0.5), float(-0.5), float(0.9)}));

    for (int offset = -2; offset <= 8; ++offset)
        for (int max : {-1, 0, 1, 5, 6, 7, 1 << 30})
            for (int step : {-1, 0, 1, 2, 3, 7})
                for (int wanted : {0, 1, 4, 10}) {
                    // Both outputs start as zeros and are compared in full, so entries beyond the
                    // answer must agree too, even after 0 or -1.
                    QList<double> a(wanted), b(wanted);
                    QList<double> list;
                    // Float literals widened to double match what the view decodes; plain double
                    // literals would differ in the last digits.
                    for (float v : {0.1f, -0.5f, 0.2f, 0.3f, 0.9f, -0.1f})
                        list << v;
                    ASSERT_EQ(PeakExtractor::extract(view, a, offset, max, step),
                              PeakExtractor::extract(list, b, offset, max, step));
                    ASSERT_EQ(std::vector<double>(a.begin(), a.end()), std::vector<double>(b.begin(), b.end()));
                    // The caller sets the output size, and extract must leave it alone even when
                    // it finds fewer peaks.
                    ASSERT_EQ(a.size(), wanted);
                }
}

TEST(TrimmerTest, CutsWholeFramesAndKeepsTheFormat) {
    // Two 16-bit channels make a frame of 4 bytes, and each of the ten frames repeats one letter.
    // Offset 2 with max 3 is therefore bytes 8 to 19, "ccccddddeeee". A negative offset is moved
    // to 0 without shortening the count: -4 with max 2 still gives the first two frames.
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
        // Checked for empty cuts as well: they are real clips with the source's format, not null.
        EXPECT_TRUE(sameFormat(cut->rawDataFormat(), stereo));
        // Without a parent the clip belongs to the caller, which is why unique_ptr may delete it.
        EXPECT_EQ(cut->parent(), nullptr);
    }
    // At 2 bytes a frame, the 48000 frames cut from 24000 onwards make 96000 bytes, and end before
    // the clip's 80000 frames do.
    const AudioClip pad(QByteArray(2 * 80000, 0), plainFormat(1, 48000, QAudioFormat::Int16));
    std::unique_ptr<AudioClip> second(Trimmer().trim(const_cast<AudioClip*>(&pad), 24000, 48000));
    EXPECT_EQ(second->rawData().size(), 96000);
    EXPECT_EQ(Trimmer().trim(nullptr, 0, 1), nullptr);
}

// The QML road: arrays come back sized to what was found, the overloads without an output
// array are there, and the stateless singletons answer.
TEST(PeakExtractorTest, QmlFormsReturnArraysSizedToWhatWasFound) {
    // The types must be registered before the component is compiled, or its import of AudioKit 1.0
    // cannot be resolved.
    AudioKit::registerTypesInQml();
    QByteArray floats;
    for (float v : {0.1f, -0.5f, 0.2f, 0.3f, 0.9f, -0.1f})
        floats += QByteArray(reinterpret_cast<const char*>(&v), 4);
    // Declared before the engine so that it is destroyed after it; a context property does not
    // take ownership of the object.
    AudioClip clip(floats, plainFormat(1, 48000, QAudioFormat::Float));
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("clip", &clip);
    QQmlComponent component(&engine);
    // Three samples are asked for at offset 4 but only two remain, so the array has length 2.
    // Refused calls give an empty array here, where the C++ form answers -1.
    component.setData(R"(
        import QtQml
        import AudioKit 1.0
        QtObject {
            property var view: NewSampleView.fromClip(clip)
            property var some: view.getSamples(4, 3).unpack()
            property int past: view.getSamples(9, 3).length
            property var peaks: PeakExtractor.extractFromSampleView(view, 0, 6, 2, 3).unpack()
            property var coarse: PeakExtractor.extractFromPackedArray(view.getSamples(0, 6), 0, 6, 4, 3).unpack()
            property int none: PeakExtractor.extractFromSampleView(view, 6, 6, 2, 3).length
            property int trimmed: Trimmer.trim(clip, 2, 3).frameCount
        })", QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    // A var property can arrive as a wrapped JS value, a list of doubles or a list of variants, so
    // all three are brought to one type before comparing.
    auto list = [&](const char* name) {
        QVariant v = root->property(name);
        if (v.metaType() == QMetaType::fromType<QJSValue>())
            v = v.value<QJSValue>().toVariant();
        if (v.metaType() == QMetaType::fromType<QList<double>>())
            return v.value<QList<double>>();
        QList<double> out;
        for (const QVariant& e : v.toList())
            out << e.toDouble();
        return out;
    };
    EXPECT_EQ(list("some"), (QList<double>{float(0.9), float(-0.1)}));
    EXPECT_EQ(root->property("past").toInt(), 0);
    EXPECT_EQ(list("peaks"), (QList<double>{float(-0.5), float(-0.5), float(0.9)}));
    EXPECT_EQ(list("coarse"), (QList<double>{float(-0.5)}));
    EXPECT_EQ(root->property("none").toInt(), 0);
    EXPECT_EQ(root->property("trimmed").toInt(), 3);

    // An output array given by the caller is the one filled and returned.
    QuickToolkit::PackedRealArray out;
    const SampleView view(clip, SampleDecoding::decodeSample32floatLE);
    // The array starts empty and ends with one entry, so this form sizes the output itself from
    // the wanted count and the peaks found.
    EXPECT_EQ(PeakExtractor().extractFromSampleView(const_cast<SampleView*>(&view), 0, 6, 2, 1, &out), &out);
    EXPECT_EQ(out.data(), (QList<double>{float(0.9)}));
}
