/*
 * Checks waveform and ruler drawing without opening a window: the vertex builder fills a plain
 * vector, and the painted items draw straight into a QImage. The helpers turn a list of samples
 * into vertices or pixels, and the tests compare these with coordinates worked out by hand. The
 * last test covers the property setters, which must stay silent when handed the value already
 * held.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include "framework/quickgadget/Ruler.h"
#include "framework/quickgadget/WaveformGeometry.h"
#include "framework/quickgadget/WaveformPainted.h"
#include "framework/quickgadget/WaveformVertices.h"

using namespace QuickGadget;

namespace {

// The vector is sized before the call because the builder writes through a raw pointer and cannot
// grow it. A bar width of zero or less gives a vertex count of 0, so the result is empty.
std::vector<QSGGeometry::Point2D> build(const QList<qreal>& samples, int barWidth, double barStep = 8,
                                        double height = 100) {
    std::vector<QSGGeometry::Point2D> v(
        static_cast<size_t>(waveformVertexCount(waveformShape(barWidth), samples.size())));
    buildWaveformVertices(samples, barWidth, barStep, height, v.data());
    return v;
}

// Calls paint() directly, so no scene graph is involved. The item and the image are both 40 by 40,
// and the image starts transparent, so a pixel with alpha above 0 was drawn by the item.
QImage paint(const QList<qreal>& samples, int barWidth = 2) {
    WaveformPainted wave;
    wave.setSize({40, 40});
    wave.setBarWidth(barWidth);
    wave.setWaveColor(Qt::black);
    wave.setSamples(samples);
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    wave.paint(&painter);
    return image;
}

// Partly transparent pixels count too, so a bar softened by antialiasing still registers.
int paintedRows(const QImage& image, int column) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += qAlpha(image.pixel(column, y)) > 0 ? 1 : 0;
    return rows;
}

}  // namespace

TEST(WaveformVerticesTest, BarWidthChoosesTheShapeAndWhereBarsStart) {
    EXPECT_TRUE(build({0.5, 1.0}, 0).empty());
    EXPECT_TRUE(build({0.5, 1.0}, -3).empty());

    // Lines: two points per bar from x = 1, one bar every barStep.
    const auto lines = build({0.5, 1.0}, 1, 8, 100);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_FLOAT_EQ(lines[0].x, 1);
    // The bar is centred on y = 50 and reaches 0.5 * 100 / 2 = 25 to either side, hence 25 and 75.
    // The full-scale sample spans 0 to 100.
    EXPECT_FLOAT_EQ(lines[0].y, 25);
    EXPECT_FLOAT_EQ(lines[1].y, 75);
    EXPECT_FLOAT_EQ(lines[2].x, 9);
    EXPECT_FLOAT_EQ(lines[2].y, 0);
    EXPECT_FLOAT_EQ(lines[3].y, 100);

    // Rectangles: two triangles per bar from x = 0, barWidth wide.
    const auto rects = build({0.5, 0.5}, 3, 8, 100);
    ASSERT_EQ(rects.size(), 12u);
    // Both triangles share the diagonal from (0, 25) to (3, 75), so those two corners appear twice
    // among the six points.
    const float expected[6][2] = {{0, 25}, {3, 25}, {3, 75}, {0, 25}, {3, 75}, {0, 75}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(rects[static_cast<size_t>(i)].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(rects[static_cast<size_t>(i)].y, expected[i][1]) << i;
        // The second bar repeats the first one shifted by barStep, so its corners lie at x = 8 and
        // x = 11.
        EXPECT_FLOAT_EQ(rects[static_cast<size_t>(i + 6)].x, expected[i][0] + 8) << i;
    }
}

TEST(WaveformVerticesTest, SilenceIsTwoPixelsHighAndTheSignIsIgnored) {
    // With height 40 the centre is y = 20. A zero sample would collapse to nothing there, so the
    // bar keeps one pixel on either side: 19 to 21. Index 2 is a bottom corner.
    const auto silent = build({0.0}, 2, 8, 40);
    EXPECT_FLOAT_EQ(silent[0].y, 19);
    EXPECT_FLOAT_EQ(silent[2].y, 21);

    const auto negative = build({-0.5}, 2, 8, 40);
    const auto positive = build({0.5}, 2, 8, 40);
    for (size_t i = 0; i < positive.size(); ++i) {
        EXPECT_FLOAT_EQ(negative[i].x, positive[i].x);
        EXPECT_FLOAT_EQ(negative[i].y, positive[i].y);
    }
}

TEST(WaveformPaintedTest, SilenceStillPaintsAndTheSignIsIgnored) {
    EXPECT_GT(paintedRows(paint({0.0}), 1), 0);
    EXPECT_LT(paintedRows(paint({0.0}), 1), paintedRows(paint({0.5}), 1));
    EXPECT_EQ(paint({-0.5, 0.25}), paint({0.5, -0.25}));
    EXPECT_EQ(paintedRows(paint({1.0}, 0), 1), 0);
}

TEST(RulerTest, MarksEveryIntervalWithMajorOnesInThePrimaryColour) {
    // Marks lie at 0, 10, ... 90. The end of the length is excluded, so 100 gives ten marks, while
    // 101 leaves room for the eleventh at x = 100.
    const QList<Ruler::Mark> marks = Ruler::marks(100, 10, 5);
    ASSERT_EQ(marks.size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_DOUBLE_EQ(marks[i].x, 10.0 * i);
        EXPECT_EQ(marks[i].major, i == 0 || i == 5) << i;
    }
    EXPECT_EQ(Ruler::marks(101, 10, 5).size(), 11);
    EXPECT_TRUE(Ruler::marks(100, 0, 5).isEmpty());
    EXPECT_TRUE(Ruler::marks(100, -1, 5).isEmpty());
    // Zero major steps still yields the marks at this interval, so the step count must not be used
    // as a divisor unchecked.
    EXPECT_EQ(Ruler::marks(30, 10, 0).size(), 3);

    Ruler ruler;
    ruler.setSize({100, 20});
    QImage image(100, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ruler.paint(&painter);
    // The ruler keeps its default interval of 10 and 5 major steps: x = 50 is a major mark and x =
    // 30 a minor one. The minor mark has already ended at y = 15, where the white background
    // shows.
    EXPECT_EQ(image.pixelColor(50, 5), QColor(0x58, 0x58, 0x58));
    EXPECT_EQ(image.pixelColor(30, 5), QColor(0x33, 0x33, 0x33));
    EXPECT_EQ(image.pixelColor(30, 15), QColor(Qt::white));
}

TEST(GadgetPropertiesTest, OnlyARealChangeIsAnnounced) {
    WaveformGeometry geometry;
    WaveformPainted painted;
    Ruler ruler;
    QSignalSpy color(&geometry, &WaveformGeometry::waveColorChanged);
    QSignalSpy width(&painted, &WaveformPainted::barWidthChanged);
    QSignalSpy step(&geometry, &WaveformGeometry::barStepChanged);
    QSignalSpy interval(&ruler, &Ruler::markIntervalChanged);
    QSignalSpy steps(&ruler, &Ruler::majorMarkStepsChanged);
    QSignalSpy primary(&ruler, &Ruler::primaryColorChanged);

    // These values equal the defaults of the fresh objects, so the six spies must still read zero
    // afterwards.
    geometry.setWaveColor(QColor("#337ab7"));
    painted.setBarWidth(2);
    geometry.setBarStep(8.0);
    ruler.setMarkInterval(10.0);
    ruler.setMajorMarkSteps(5);
    ruler.setPrimaryColor(QColor("#585858"));
    for (QSignalSpy* spy : {&color, &width, &step, &interval, &steps, &primary})
        EXPECT_EQ(spy->count(), 0);

    geometry.setWaveColor(Qt::red);
    painted.setBarWidth(3);
    ruler.setMajorMarkSteps(4);
    EXPECT_EQ(color.count(), 1);
    EXPECT_EQ(width.count(), 1);
    EXPECT_EQ(steps.count(), 1);

    QSignalSpy count(&geometry, &WaveformGeometry::sampleCountChanged);
    geometry.setSamples({0.1, 0.2});
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(geometry.sampleCount(), 2);
}
