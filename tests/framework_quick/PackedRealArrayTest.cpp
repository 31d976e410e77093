/*
 * Covers an array of reals shared between native code and scripts: range clipping in unpack(),
 * replacement by pack(), direct writes through data(), and creation by the provider. The native
 * tests work on the objects directly, and the last one goes through a QML component to show that
 * the same calls work from script. That test needs the QuickToolkit module registered before the
 * engine resolves the import.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QVariant>
#include <memory>

#include "framework/quicktoolkit/PackedRealArray.h"
#include "framework/quicktoolkit/PackedRealArrayProvider.h"

using QuickToolkit::PackedRealArray;
using QuickToolkit::PackedRealArrayProvider;

TEST(PackedRealArrayTest, UnpackRangeIsClippedToTheContents) {
    const PackedRealArray array({1, 2, 3, 4, 5});
    struct Case {
        int start, end;
        QList<qreal> expected;
    };
    // The range is half open, and both ends are clamped to the contents. {2, 100} reads indexes 2
    // to 4, and {-3, 1} starts at 0 instead of counting back from the end as a JavaScript slice
    // would. An inverted range such as {4, 2} is empty.
    const Case cases[] = {
        {2, 100, {3, 4, 5}},
        {0, 2, {1, 2}},
        {5, 6, {}},
        {3, 3, {}},
        {4, 2, {}},
        {-3, 1, {1}},
        {100, 200, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(array.unpack(c.start, c.end), c.expected) << c.start << ".." << c.end;
    EXPECT_EQ(array.unpack(), (QList<qreal>{1, 2, 3, 4, 5}));
}

TEST(PackedRealArrayTest, PackReplacesAndNativeWritesAreSeenByUnpack) {
    PackedRealArray array({9, 9, 9});
    array.pack({0.5, -0.5});
    EXPECT_EQ(array.size(), 2);
    // data() gives access to the stored list itself, so the append lengthens the array in place.
    array.data().append(0.25);
    EXPECT_EQ(array.unpack(), (QList<qreal>{0.5, -0.5, 0.25}));

    // An unpacked copy does not follow later writes.
    const QList<qreal> copy = array.unpack();
    array.data()[0] = 7;
    EXPECT_EQ(copy.first(), 0.5);
}

TEST(PackedRealArrayTest, ProviderMakesParentlessArrays) {
    const PackedRealArrayProvider provider;
    // The provider returns an object without a parent, so native callers have to delete it; the
    // unique_ptr does that here.
    std::unique_ptr<PackedRealArray> empty(provider.fromSize(0));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 0);
    EXPECT_EQ(empty->parent(), nullptr);

    std::unique_ptr<PackedRealArray> zeros(provider.fromSize(3));
    EXPECT_EQ(zeros->unpack(), (QList<qreal>{0, 0, 0}));
    // A negative size yields an empty array, not a null pointer.
    std::unique_ptr<PackedRealArray> negative(provider.fromSize(-4));
    EXPECT_EQ(negative->size(), 0);

    QList<qreal> origin{1, 2};
    std::unique_ptr<PackedRealArray> copy(provider.fromArray(origin));
    // Changing the source list afterwards must leave the array as it was.
    origin[0] = 5;
    EXPECT_EQ(copy->unpack(), (QList<qreal>{1, 2}));
}

TEST(PackedRealArrayTest, ScriptsCreateFillAndUnpackArrays) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import QuickToolkit 1.0
        QtObject {
            property PackedRealArray made: PackedRealArray {}
            property var sized: NewPackedRealArray.fromSize(3).unpack()
            property var sliced: NewPackedRealArray.fromArray([1, 2, 3, 4, 5]).unpack(2, 100)
            property int length: NewPackedRealArray.fromArray([1, 2]).length
            Component.onCompleted: made.pack([0.5, 1.5])
        })",
                      QUrl("qrc:/PackedRealArrayTest.qml"));
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    EXPECT_EQ(root->property("sized").value<QList<qreal>>(), (QList<qreal>{0, 0, 0}));
    EXPECT_EQ(root->property("sliced").value<QList<qreal>>(), (QList<qreal>{3, 4, 5}));
    EXPECT_EQ(root->property("length").toInt(), 2);
    // This pointer is borrowed from the QML object tree, so it is used while root is alive and is
    // not deleted here.
    auto* made = root->property("made").value<PackedRealArray*>();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->unpack(), (QList<qreal>{0.5, 1.5}));
}
