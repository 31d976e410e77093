/*
 * Checks single-parameter accessors against the parameter database of a virtual device: a test
 * puts a value straight into the database, reads or writes through an accessor built for one table
 * row, then looks at the database or at the signals raised. Accessors for different rows share one
 * device, so a write through one can be heard by another on the same item. The writing thread
 * decides the delivery: on the test's own thread signals come inside the write, from another
 * thread they wait for the event loop. A QCoreApplication must therefore exist before these tests
 * run.
 */
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/impl/RQParameterAccessorImpl_TK46.h"
#include "mixer/params/RQParamAttr.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Type = RQParameterAccessorEnums::ExpressionType;
constexpr Type Index = RQParameterAccessorEnums::Index;
constexpr Type Text = RQParameterAccessorEnums::Text;
constexpr Type Value = RQParameterAccessorEnums::Value;

// Rows used below: what they are in the attribute table.
constexpr auto P48V1 = static_cast<RQParamID::ID>(0);      // Direct, Off/On, UINT 0..1
// The index counts from the low end of the range, so index = value + 63: -63 is index 0, 0 is 63
// and 63 is 126.
constexpr auto PAN1 = static_cast<RQParamID::ID>(3);       // Nearest, pan, SINT -63..63
constexpr auto P48V2 = static_cast<RQParamID::ID>(5);      // same item as P48V1, channel 1
// Index 0 stands for the value 1, so an index is one less than its value: 2400 reads as index
// 2399.
constexpr auto ECHO_TIME = static_cast<RQParamID::ID>(85); // Nearest, 0.1 ms, fine 1 / coarse 10
constexpr auto PAD1_NAME = static_cast<RQParamID::ID>(178); // Nearest, no expression, text
constexpr auto PAD1_STATUS = static_cast<RQParamID::ID>(190); // Direct, no expression, UINT 0..8
constexpr auto PAD1_HASH = static_cast<RQParamID::ID>(196);   // Direct, no expression, SINT 0..INT_MAX

// GoogleTest builds a new fixture for each test, so values and accessors left by one test never
// reach the next.
class ParameterAccessorImplTest : public ::testing::Test {
protected:
    std::shared_ptr<TK46::TK46VirtualDevice> device =
        std::make_shared<TK46::TK46VirtualDevice>("tk46-virtual-device", nullptr);

    // Turns a table row into the database's address, an item and a channel. The id serves directly
    // as the row index, so it must lie inside the table.
    Pexa::ParameterKey key(RQParamID::ID id) const
    {
        auto const& row = RQ_PARAM_ATTRS_TK46[id];
        return {static_cast<uint16_t>(row.item), static_cast<uint16_t>(row.channel)};
    }
    // Writes past the accessor, so a test's starting value doesn't depend on the code under test.
    // A failed ASSERT here returns only from this helper; the calling test goes on.
    void store(RQParamID::ID id, RVariant const& value)
    {
        ASSERT_TRUE(device->parameterDB().setValue(key(id), value, false, nullptr).ok);
    }
    // Reads past the accessor as well, so an accessor that converts wrongly in both directions
    // can't hide it.
    RVariant stored(RQParamID::ID id) const { return device->parameterDB().getValue(key(id)); }
    // Each call makes a separate accessor on the shared device, owned by the caller. Tests end its
    // life early by resetting the pointer.
    std::unique_ptr<RQParameterAccessorImpl_TK46> impl(RQParamID::ID id)
    {
        return std::make_unique<RQParameterAccessorImpl_TK46>(device, id);
    }
};

TEST_F(ParameterAccessorImplTest, ReadsEveryFormByRow)
{
    struct Case {
        RQParamID::ID id;
        RVariant stored;
        QVariant index, text, value;
    };
    // PAD1_STATUS has no expression, so its Value form is an invalid QVariant while Index and Text
    // still work. PAD1_NAME holds text and has no index, which reads as -1. For P48V1 the Value
    // form is the label "On", not the number 1.
    std::vector<Case> const cases = {
        {PAN1, RVariant(0), 63, QString("C"), 0},
        {PAN1, RVariant(-63), 0, QString("L63"), -63},
        {P48V1, RVariant(1u), 1, QString("On"), QString("On")},
        {ECHO_TIME, RVariant(2400u), 2399, QString("240.0ms"), 2400u},
        {PAD1_NAME, RVariant("Kick"), -1, QString("Kick"), QString("Kick")},
        {PAD1_STATUS, RVariant(3u), 3, QString("3"), QVariant()},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.id);
        store(c.id, c.stored);
        auto const accessor = impl(c.id);
        EXPECT_EQ(accessor->current(Index, 0), c.index);
        EXPECT_EQ(accessor->current(Text, 0), c.text);
        EXPECT_EQ(accessor->current(Value, 0), c.value);
        // QVariant compares numbers across types, so 2400 and 2400u are equal. The type is checked
        // apart to catch a signed result where an unsigned one is expected.
        EXPECT_EQ(accessor->current(Value, 0).typeId(), c.value.typeId());
        // The channel is part of the row; the argument changes nothing.
        EXPECT_EQ(accessor->current(Text, 7), c.text);
        // Types just outside the enumeration, above and below, must give an invalid QVariant.
        EXPECT_FALSE(accessor->current(RQParameterAccessorEnums::ExpressionTypeMax, 0).isValid());
        EXPECT_FALSE(accessor->current(static_cast<Type>(-1), 0).isValid());
    }
}

TEST_F(ParameterAccessorImplTest, RangeReadsAndShape)
{
    auto const pan = impl(PAN1);
    EXPECT_EQ(pan->minimum(Text, 0), QVariant(QString("L63")));
    // The top index is the width of the range: 63 - (-63) = 126.
    EXPECT_EQ(pan->maximum(Index, 0), QVariant(126));
    EXPECT_EQ(pan->initial(Value, 0), QVariant(0));
    EXPECT_EQ(pan->deviceID(), QString("tk46-virtual-device"));
    EXPECT_EQ(pan->channelMax(), 0);
    // Channel 7 lies above channelMax() and is still available, as the channel argument isn't used
    // to select anything.
    EXPECT_TRUE(pan->isAvailable(7));
}

TEST_F(ParameterAccessorImplTest, SetCurrentConvertsByTypeModeAndFineness)
{
    struct Case {
        char const* what;
        RQParamID::ID id;
        RVariant before;
        Type type;
        QVariant input;
        // Fine keeps single units; coarse rounds a Nearest row to its larger step. Direct rows
        // take an index the same way with either setting.
        bool fine;
        RVariant after;
    };
    // For ECHO_TIME, index 1234 is the value 1235, which coarse rounds up to 1240, while the value
    // 1234 goes down to 1230. Where input is refused, the starting value is mostly not zero, so a
    // stray write of 0 would show. Numeric text is rounded and then held to the range: "2.5" gives
    // 3, but "12.5" on PAD1_STATUS ends at its maximum, 8.
    std::vector<Case> const cases = {
        {"direct index", P48V1, RVariant(0u), Index, 1, true, RVariant(1u)},
        {"direct index coarse", P48V1, RVariant(0u), Index, 1, false, RVariant(1u)},
        {"direct value", P48V1, RVariant(0u), Value, QString("On"), true, RVariant(1u)},
        {"direct text", P48V1, RVariant(0u), Text, QString("On"), true, RVariant(1u)},
        {"direct text refused", P48V1, RVariant(1u), Text, QString("maybe"), true, RVariant(1u)},
        {"no index", P48V1, RVariant(1u), Index, QString("abc"), true, RVariant(1u)},
        {"nearest index fine", ECHO_TIME, RVariant(100u), Index, 1234, true, RVariant(1235u)},
        {"nearest index coarse", ECHO_TIME, RVariant(100u), Index, 1234, false, RVariant(1240u)},
        {"nearest value fine", ECHO_TIME, RVariant(100u), Value, 1234, true, RVariant(1234u)},
        {"nearest value coarse", ECHO_TIME, RVariant(100u), Value, 1234, false, RVariant(1230u)},
        {"nearest text fine", ECHO_TIME, RVariant(100u), Text, QString("123.4ms"), true, RVariant(1234u)},
        {"nearest text coarse", ECHO_TIME, RVariant(100u), Text, QString("123.4ms"), false, RVariant(1230u)},
        {"signed nearest value", PAN1, RVariant(0), Value, -10, true, RVariant(-10)},
        {"text without expression rounds", PAD1_STATUS, RVariant(0u), Text, QString("2.5"), true, RVariant(3u)},
        {"unsigned text below zero", PAD1_STATUS, RVariant(5u), Text, QString("-2"), true, RVariant(0u)},
        {"unparsable text", PAD1_STATUS, RVariant(5u), Text, QString("abc"), true, RVariant(5u)},
        {"range applied", PAD1_STATUS, RVariant(0u), Text, QString("12.5"), true, RVariant(8u)},
        {"signed rounds half away", PAD1_HASH, RVariant(0), Text, QString("12.5"), true, RVariant(13)},
        {"huge text clamps", PAD1_HASH, RVariant(0), Text, QString("1e10"), true, RVariant(INT_MAX)},
        {"direct index without expression", PAD1_STATUS, RVariant(0u), Index, 6, false, RVariant(6u)},
        {"string text", PAD1_NAME, RVariant("Kick"), Text, QString("Snare"), true, RVariant("Snare")},
        {"string value fine", PAD1_NAME, RVariant("Kick"), Value, QString("Hat"), true, RVariant("Hat")},
        {"string value coarse", PAD1_NAME, RVariant("Kick"), Value, QString("Hat"), false, RVariant("Kick")},
        {"string index", PAD1_NAME, RVariant("Kick"), Index, 2, true, RVariant("Kick")},
        {"no such type", PAD1_STATUS, RVariant(5u), RQParameterAccessorEnums::ExpressionTypeMax, 1, true,
         RVariant(5u)},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.id, c.before);
        // The accessor lives only for this statement, so the new value must be in the database by
        // the time the call returns.
        impl(c.id)->setCurrent(c.input, c.type, 0, c.fine);
        RVariant const now = stored(c.id);
        // Checks that the write kept the row's own type, whatever the equality below makes of a
        // signed and an unsigned number.
        EXPECT_EQ(now.getType(), c.after.getType());
        // The string may be null for a numeric value, and streaming a null char pointer is
        // undefined, hence the empty fallback.
        EXPECT_TRUE(now == c.after) << now.toInt32() << " " << (now.toString() ? now.toString() : "");
    }
}

TEST_F(ParameterAccessorImplTest, IncDecStepsAndClampsWithoutOverflow)
{
    struct Case {
        char const* what;
        RQParamID::ID id;
        RVariant before;
        int count;
        bool fine;
        RVariant after;
    };
    // The INT_MAX and INT_MIN counts would overflow a plain 32-bit sum or negation: 6 + INT_MAX
    // doesn't fit an int, yet the result must be 8. A coarse step on ECHO_TIME moves by ten and
    // lands on a multiple of ten, so 1234 goes up to 1240 and down to 1220.
    std::vector<Case> const cases = {
        {"up to the maximum", PAD1_STATUS, RVariant(6u), 5, true, RVariant(8u)},
        {"down to the minimum", PAD1_STATUS, RVariant(2u), -5, true, RVariant(0u)},
        {"huge count up", PAD1_STATUS, RVariant(6u), INT_MAX, true, RVariant(8u)},
        {"huge count down", PAD1_STATUS, RVariant(2u), INT_MIN, true, RVariant(0u)},
        {"max of a full range", PAD1_HASH, RVariant(INT_MAX - 1), INT_MAX, true, RVariant(INT_MAX)},
        {"coarse through the expression", P48V1, RVariant(0u), 3, false, RVariant(1u)},
        {"nearest fine", ECHO_TIME, RVariant(1234u), 1, true, RVariant(1235u)},
        {"nearest coarse up", ECHO_TIME, RVariant(1234u), 1, false, RVariant(1240u)},
        {"nearest coarse down", ECHO_TIME, RVariant(1234u), -1, false, RVariant(1220u)},
        {"nearest without expression", PAD1_NAME, RVariant("Kick"), 1, true, RVariant("Kick")},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.id, c.before);
        impl(c.id)->incDec(c.count, 0, c.fine);
        RVariant const now = stored(c.id);
        EXPECT_TRUE(now == c.after) << now.toInt32();
    }
}

// A stored index at or past the end of its row's table (some defaults are, and a mixer may
// send one) reads as the table's last entry and steps down from there, for every row.
TEST_F(ParameterAccessorImplTest, StoredIndexPastTheTableReadsAndStepsAsItsLastEntry)
{
    // Counts the candidates that really got past a table's end, so the test can't pass by skipping
    // them all.
    int checked = 0;
    for (uint32_t row = 0; row < RQ_PARAM_ATTRS_TK46_COUNT; ++row) {
        auto const id = static_cast<RQParamID::ID>(row);
        RQParamAttr const& attr = RQ_PARAM_ATTRS_TK46[row];
        // Only Direct rows use the stored number itself as a table index. The null test also
        // protects the count() call below.
        if (attr.indexMode != RQParamAttr::Direct || attr.expression == nullptr)
            continue;
        uint32_t const n = attr.expression->count();
        // The candidates must carry the row's own type, and the largest storable number differs
        // between signed and unsigned.
        bool const isSigned = device->parameterDB().getValueType(key(id)) == RVariant::SINT;
        // Tries the first index past the end, the next one, the largest of the type and the row's
        // own default.
        RVariant const candidates[] = {
            isSigned ? RVariant(static_cast<int32_t>(n)) : RVariant(n),
            isSigned ? RVariant(static_cast<int32_t>(n + 1)) : RVariant(n + 1),
            isSigned ? RVariant(INT32_MAX) : RVariant(UINT32_MAX),
            device->parameterDB().getInitialValue(key(id)),
        };
        for (RVariant const& candidate : candidates) {
            // The result is ignored on purpose: the database may refuse or clip a candidate, so
            // the next line reads back what it holds.
            device->parameterDB().setValue(key(id), candidate, false, nullptr);
            RVariant const before = stored(id);
            // A negative signed number lies below the table, not past its end, so it's left out
            // too.
            if (before.toUInt32() < n || (isSigned && before.toInt32() < 0))
                continue; // the database kept this one inside the table
            SCOPED_TRACE(testing::Message() << "row " << row << " stored " << before.toUInt32() << " table " << n);
            ++checked;
            auto accessor = impl(id);
            EXPECT_EQ(accessor->current(Index, 0).toInt(), static_cast<int>(n - 1));
            // The expected text comes from the row's own expression, so the check holds for every
            // table without listing labels.
            EXPECT_EQ(accessor->current(Text, 0).toString(),
                      QString::fromStdString(attr.expression->toText(attr.expression->valueAt(n - 1))));
            // Without this, two empty strings would satisfy the comparison above.
            EXPECT_FALSE(accessor->current(Text, 0).toString().isEmpty());
            EXPECT_TRUE(accessor->current(Value, 0).isValid());
            accessor->incDec(-1, 0, false);
            RVariant const after = stored(id);
            // With a table of 5 and a stored 5, the step starts from entry 4, so the result must
            // be below 5 rather than 5 - 1 counted from a larger stored number.
            EXPECT_LT(after.toUInt32(), n) << "a step down lands inside the table";
            EXPECT_FALSE(after == before) << "a step down moves";
        }
    }
    // MIC1_VT_VH_LEVEL's default lies past its table: the loop above must have met it.
    EXPECT_GT(checked, 0);
}

TEST_F(ParameterAccessorImplTest, GuiThreadWriteSignalsEveryImplOfTheItemAtOnce)
{
    // The first two rows are channels 0 and 1 of one item, so both accessors hear a write to
    // either. PAN1 belongs to another item and must stay silent.
    auto const first = impl(P48V1);
    auto const second = impl(P48V2);
    auto const other = impl(PAN1);
    QSignalSpy firstSpy(first.get(), &RQParameterAccessorAbstractImpl::currentChanged);
    QSignalSpy secondSpy(second.get(), &RQParameterAccessorAbstractImpl::currentChanged);
    QSignalSpy otherSpy(other.get(), &RQParameterAccessorAbstractImpl::currentChanged);

    first->setCurrent(1, Index, 0, true);
    // No events are processed between the write and this check, so the signal must have been
    // raised inside setCurrent(). It has to be an ASSERT because the next line reads the first
    // recorded signal.
    ASSERT_EQ(firstSpy.count(), 1);
    EXPECT_EQ(firstSpy.at(0).at(0).toInt(), 0);
    EXPECT_EQ(secondSpy.count(), 1);
    EXPECT_EQ(otherSpy.count(), 0);
    // An unchanged value starts no notification.
    first->setCurrent(1, Index, 0, true);
    EXPECT_EQ(firstSpy.count(), 1);
}

TEST_F(ParameterAccessorImplTest, OtherThreadWriteArrivesOnTheGuiThread)
{
    auto const first = impl(P48V1);
    QThread* signalled = nullptr;
    int count = 0;
    // Connected without a context object, the lambda runs on whichever thread emits the signal,
    // which is what lets it record the delivering thread.
    QObject::connect(first.get(), &RQParameterAccessorAbstractImpl::currentChanged, [&](int channel) {
        EXPECT_EQ(channel, 0);
        signalled = QThread::currentThread();
        ++count;
    });
    // Written on another thread, as the session worker does with the mixer's changes.
    std::thread writer([this] { device->parameterDB().setValue(key(P48V2), RVariant(1u), true, nullptr); });
    writer.join();
    // The writer has finished, so a count of zero means that the news is waiting in the event
    // loop, not that it's still to be written.
    EXPECT_EQ(count, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(signalled, QCoreApplication::instance()->thread());

    // A change handed over to an implementation that is gone before the loop runs is dropped.
    auto doomed = impl(P48V1);
    std::thread again([this] { device->parameterDB().setValue(key(P48V2), RVariant(0u), true, nullptr); });
    // Joining before the reset fixes the order: the change is handed over while the accessor
    // lives, and the accessor goes before the loop delivers it.
    again.join();
    doomed.reset();
    QCoreApplication::processEvents();
    // The surviving accessor still gets this second change.
    EXPECT_EQ(count, 2);
}

TEST_F(ParameterAccessorImplTest, OtherThreadWritesArriveInOrderAndSkipImplsGoneMeanwhile)
{
    auto const pan = impl(PAN1);
    auto const first = impl(P48V1);
    auto second = impl(P48V2);
    // One letter for each signal, in the order of arrival: p for PAN1, 1 and 2 for the two
    // channels of the shared item.
    std::vector<char> heard;
    QObject::connect(pan.get(), &RQParameterAccessorAbstractImpl::currentChanged, [&](int) {
        heard.push_back('p');
        // A screen closing as it hears a change: the second implementation is gone before its
        // turn, though its change was already on its way.
        second.reset();
    });
    QObject::connect(first.get(), &RQParameterAccessorAbstractImpl::currentChanged, [&](int) { heard.push_back('1'); });
    QObject::connect(second.get(), &RQParameterAccessorAbstractImpl::currentChanged, [&](int) { heard.push_back('2'); });
    // The order the item's implementations are told in, as a write on this thread shows it.
    first->setCurrent(1, Index, 0, true);
    std::string const itemOrder(heard.begin(), heard.end());
    // Either "12" or "21" is accepted, since the test doesn't fix which accessor of an item is
    // told first.
    ASSERT_EQ(itemOrder.size(), 2u);
    heard.clear();
    // Each write differs from what is stored, as an unchanged value would notify nobody. P48V1
    // goes back from 1 to 0 for that reason.
    std::thread writer([this] {
        device->parameterDB().setValue(key(P48V1), RVariant(0u), true, nullptr);
        device->parameterDB().setValue(key(PAN1), RVariant(-5), true, nullptr);
        device->parameterDB().setValue(key(P48V2), RVariant(1u), true, nullptr);
    });
    writer.join();
    QCoreApplication::processEvents();
    // The item tells both of its implementations, then PAN1 its own; the third write's news
    // for the first implementation still comes, the second's is dropped with it.
    EXPECT_EQ(std::string(heard.begin(), heard.end()), itemOrder + "p1");
}

TEST_F(ParameterAccessorImplTest, HandlerMayWriteAndCreateImplsInsideTheNotification)
{
    auto const first = impl(P48V1);
    std::unique_ptr<RQParameterAccessorImpl_TK46> created;
    QObject::connect(first.get(), &RQParameterAccessorAbstractImpl::currentChanged, [&](int) {
        // Limits the handler to one new accessor, even if it's called again.
        if (created) {
            return;
        }
        // A screen that swaps a panel: a new implementation registers, another value is written.
        created = impl(PAN1);
        // This write happens while the first accessor's notification is still running, so the
        // database must accept a nested write and a list of listeners that has just grown.
        created->setCurrent(-20, Value, 0, true);
    });
    first->setCurrent(1, Index, 0, true);
    // The handler ran inside the write above, so the accessor must exist without any events being
    // processed.
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(stored(PAN1) == RVariant(-20));
    created.reset();
}

} // namespace
