/*
 * Moves one parameter between the database's stored form and what a screen shows or types. Reads
 * fetch the stored value and go through convertStored; writes go the other way, through
 * indexToStored, valueToStored or text parsing, and end in setValue. The attribute row's indexMode
 * picks the conversion: Direct stores a row number of the expression's table, or a plain integer
 * without one, and Nearest stores the value itself. Writes emit no signal themselves:
 * currentChanged comes from onParameterChanged, which the database calls, and changes made on
 * other threads are queued to the accessor's own thread.
 */
#include "mixer/impl/RQParameterAccessorImpl_TK46.h"

#include "mixer/device/ReportPass.h"
#include "mixer/device/TK46AbstractDevice.h"
#include "platform/RAssert.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <string>

namespace {

QVariant toQVariant(RVariant const& v)
{
    switch (v.getType()) {
    case RVariant::SINT:
        return QVariant(static_cast<int>(v.toInt32()));
    case RVariant::UINT:
        return QVariant(static_cast<unsigned int>(v.toUInt32()));
    case RVariant::STRING: {
        char const* text = v.toString();
        return QVariant(text != nullptr ? QString::fromUtf8(text) : QString());
    }
    case RVariant::FLOAT:
        return QVariant(v.toFloat());
    case RVariant::BINARY: {
        unsigned char const* data = v.toBinary();
        return QVariant(data != nullptr
                            ? QByteArray(reinterpret_cast<char const*>(data), static_cast<int>(v.getBinaryLength()))
                            : QByteArray());
    }
    default:
        return QVariant();
    }
}

// kind is an RVariant type number. A value that does not convert, such as the text "abc" for SINT,
// gives an empty RVariant instead of 0, so a failure can be told from a real zero.
RVariant toRVariant(QVariant const& value, uint32_t kind)
{
    bool ok = false;
    switch (kind) {
    case RVariant::SINT: {
        int const i = value.toInt(&ok);
        return ok ? RVariant(i) : RVariant();
    }
    case RVariant::UINT: {
        unsigned int const u = value.toUInt(&ok);
        return ok ? RVariant(u) : RVariant();
    }
    case RVariant::FLOAT: {
        float const f = value.toFloat(&ok);
        return ok ? RVariant(f) : RVariant();
    }
    case RVariant::STRING:
        return RVariant(value.toString().toUtf8().constData());
    default:
        return RVariant();
    }
}

bool isInteger(RVariant const& v)
{
    return v.getType() == RVariant::SINT || v.getType() == RVariant::UINT;
}

// A typed number rounded half away from zero and brought into the int32 range, so that a
// huge text gives the nearest representable number instead of an undefined conversion.
bool roundToInt32(float f, int32_t& out)
{
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(f)) {
        return false;
    }
    float const r = std::round(f);
    // 2147483648 is exact as a float while the largest int32 is not, so the test uses the first
    // value that no longer fits. 3e9 gives 2147483647, and 2.5 gives 3.
    if (r >= 2147483648.0f) {
        out = std::numeric_limits<int32_t>::max();
    } else if (r < -2147483648.0f) {
        out = std::numeric_limits<int32_t>::min();
    } else {
        out = static_cast<int32_t>(r);
    }
    return true;
}

// A stored index as a row of e's table. A value at or past the table's end (a default or a
// mixer's value the table does not reach) reads, shows and steps as the last row, and a
// negative one as the first, so the screens never index past the table.
uint32_t tableIndex(Pexa::IParameterExpression const& e, RVariant const& stored)
{
    uint32_t const n = e.count();
    // With no rows, n - 1 below would wrap to 4294967295.
    if (n == 0) {
        return 0;
    }
    if (stored.getType() == RVariant::SINT && stored.toInt32() < 0) {
        return 0;
    }
    uint32_t const index = stored.toUInt32();
    return index < n ? index : n - 1;
}

} // namespace

// Accessors on the application's thread told of a change on another thread (the session's
// worker, mostly), in the order they were told. The event that carries them over is posted
// once the write's report pass is over, so that one event, and one wake of the application's
// event loop, carries a whole write's changes rather than one per accessor.
class RQParameterAccessorImpl_TK46::Notices : public QObject {
public:
    // Made on the application's thread, where it stays.
    static Notices& instance()
    {
        static Notices notices;
        return notices;
    }

    // Any thread; accessor stays alive meanwhile (it is being told, under the database's lock).
    void add(RQParameterAccessorImpl_TK46* accessor)
    {
        // m_posted stays true from the first add until the drain finds the queue empty, so three
        // accessors told in one pass make three entries but one event. An accessor told twice is
        // queued twice and signals twice.
        bool post = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_pending.push_back(accessor);
            post = !m_posted;
            m_posted = true;
        }
        if (post) {
            Pexa::ReportPass::atEnd(&Notices::postDrain, this);
        }
    }

    // Application's thread, from the accessor's destructor: nothing is told to it any more.
    void forget(RQParameterAccessorImpl_TK46* accessor)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Removes every entry, since the same accessor may be queued more than once.
        m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), accessor), m_pending.end());
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != drainType()) {
            return QObject::event(e);
        }
        // Makes the event's destructor leave m_posted alone: by then another thread may have added
        // an accessor and asked for a new event, and clearing the flag would lose track of it.
        static_cast<Drain*>(e)->delivered = true;
        // One at a time: a listener may destroy an accessor still waiting here.
        for (;;) {
            RQParameterAccessorImpl_TK46* next = nullptr;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                if (m_pending.empty()) {
                    // Cleared under the same lock as the empty test, so a concurrent add is either
                    // taken by this loop or finds the flag false and posts its own event.
                    m_posted = false;
                    return true;
                }
                next = m_pending.front();
                m_pending.pop_front();
            }
            // Emitted with the lock released, because a listener may write a parameter or destroy
            // an accessor, and add and forget take this same non-recursive mutex.
            emit next->currentChanged(0);
        }
    }

private:
    // postEvent may be called from any thread and takes over the Drain, so nothing here deletes
    // it.
    static void postDrain(void* notices)
    {
        auto* self = static_cast<Notices*>(notices);
        QCoreApplication::postEvent(self, new Drain(*self));
    }

    struct Drain : QEvent {
        explicit Drain(Notices& owner) : QEvent(drainType()), owner(owner) {}
        // Thrown away undelivered (the application is going): the next change posts afresh.
        ~Drain() override
        {
            if (!delivered) {
                std::lock_guard<std::mutex> lock(owner.m_lock);
                owner.m_posted = false;
            }
        }
        Notices& owner;
        bool delivered = false;
    };

    static QEvent::Type drainType()
    {
        static QEvent::Type const type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    std::mutex m_lock;
    std::deque<RQParameterAccessorImpl_TK46*> m_pending;
    bool m_posted = false;
};

// An id past the table falls back to row 0, so that m_attr and the key refer to a real row even
// where the assertion below does not stop the program. m_attr must stay declared before m_key,
// which is initialised from it.
RQParameterAccessorImpl_TK46::RQParameterAccessorImpl_TK46(std::shared_ptr<TK46::TK46AbstractDevice> device,
                                                           RQParamID::ID paramID)
    : RQParameterAccessorAbstractImpl(device ? QString::fromStdString(device->id()) : QString(), paramID),
      m_device(std::move(device)),
      m_attr(RQ_PARAM_ATTRS_TK46[static_cast<uint32_t>(paramID) < RQ_PARAM_ATTRS_TK46_COUNT ? paramID : 0]),
      m_key{static_cast<uint16_t>(m_attr.item), static_cast<uint16_t>(m_attr.channel)}
{
    R_ASSERT(static_cast<uint32_t>(paramID) < RQ_PARAM_ATTRS_TK46_COUNT,
             "paramID < RQ_PARAM_ATTRS_TK46.size()");
    R_ASSERT(m_device != nullptr, "m_pDevice != nullptr");
    QCoreApplication const* app = QCoreApplication::instance();
    // The shared notices deliver on the application's thread, so an accessor of another thread, or
    // one made without an application, keeps m_notices null and takes the queued call in
    // onParameterChanged.
    if (app != nullptr && thread() == app->thread()) {
        m_notices = &Notices::instance();
    }
    // Registered last: a change on another thread may call onParameterChanged at once, and m_key
    // and m_notices must be set by then.
    db().addItemObserver(m_key.item, this);
}

RQParameterAccessorImpl_TK46::~RQParameterAccessorImpl_TK46()
{
    // Leaves the database first, so that no new notice can be added after forget has cleared the
    // waiting ones.
    db().removeItemObserver(m_key.item, this);
    if (m_notices != nullptr) {
        m_notices->forget(this);
    }
}

Pexa::IParameterDB& RQParameterAccessorImpl_TK46::db() const
{
    return m_device->parameterDB();
}

bool RQParameterAccessorImpl_TK46::isAvailable(int) const
{
    return !deviceID().isEmpty();
}

int RQParameterAccessorImpl_TK46::channelMax() const
{
    return 0;
}

QVariant RQParameterAccessorImpl_TK46::current(ExpressionType type, int) const
{
    return convertStored(db().getValue(m_key), type);
}

QVariant RQParameterAccessorImpl_TK46::initial(ExpressionType type, int) const
{
    return convertStored(db().getInitialValue(m_key), type);
}

QVariant RQParameterAccessorImpl_TK46::minimum(ExpressionType type, int) const
{
    return convertStored(db().getMinimum(m_key), type);
}

QVariant RQParameterAccessorImpl_TK46::maximum(ExpressionType type, int) const
{
    return convertStored(db().getMaximum(m_key), type);
}

QVariant RQParameterAccessorImpl_TK46::convertStored(RVariant const& stored, ExpressionType type) const
{
    switch (type) {
    case RQParameterAccessorEnums::Index:
        return QVariant(storedToIndex(stored));
    case RQParameterAccessorEnums::Text:
        return QVariant(storedToText(stored));
    case RQParameterAccessorEnums::Value:
        return storedToValue(stored);
    default:
        return QVariant();
    }
}

// Outside Direct the expression looks up the row nearest to the stored value. In Direct the stored
// integer is already the row: it is only clamped to the table, or returned as it is without one.
// -1 stands for no index, as for a Direct parameter holding a string.
int RQParameterAccessorImpl_TK46::storedToIndex(RVariant const& stored) const
{
    if (m_attr.indexMode != RQParamAttr::Direct) {
        return m_attr.expression != nullptr ? static_cast<int>(m_attr.expression->nearestIndex(stored)) : -1;
    }
    if (m_attr.expression != nullptr && isInteger(stored)) {
        return static_cast<int>(tableIndex(*m_attr.expression, stored));
    }
    if (stored.getType() == RVariant::UINT) {
        return static_cast<int>(stored.toUInt32());
    }
    if (stored.getType() == RVariant::SINT) {
        return stored.toInt32();
    }
    return -1;
}

// Direct goes from the row to its value and then to text; Nearest formats the stored value itself,
// with strings passed through before the table is consulted.
QString RQParameterAccessorImpl_TK46::storedToText(RVariant const& stored) const
{
    Pexa::IParameterExpression const* e = m_attr.expression;
    if (m_attr.indexMode == RQParamAttr::Nearest) {
        if (stored.getType() == RVariant::STRING) {
            char const* text = stored.toString();
            return text != nullptr ? QString::fromUtf8(text) : QString();
        }
        return e != nullptr ? QString::fromStdString(e->toText(stored)) : QString();
    }
    if (m_attr.indexMode == RQParamAttr::Direct && isInteger(stored)) {
        if (e != nullptr) {
            return QString::fromStdString(e->toText(e->valueAt(tableIndex(*e, stored))));
        }
        return stored.getType() == RVariant::UINT ? QString::number(stored.toUInt32())
                                                   : QString::number(stored.toInt32());
    }
    return QString();
}

// Direct needs a table here: a bare integer has an index and a text but gives an invalid value.
QVariant RQParameterAccessorImpl_TK46::storedToValue(RVariant const& stored) const
{
    if (m_attr.indexMode == RQParamAttr::Nearest) {
        return toQVariant(stored);
    }
    if (m_attr.indexMode == RQParamAttr::Direct && isInteger(stored) && m_attr.expression != nullptr) {
        return toQVariant(m_attr.expression->valueAt(tableIndex(*m_attr.expression, stored)));
    }
    return QVariant();
}

// Steps by zero, leaving it to stepValue to settle the value on the chosen table. The expression
// is not checked here, so callers must do it; they pass 1 normally and 0 for fine mode.
RVariant RQParameterAccessorImpl_TK46::snap(RVariant const& value, int32_t table) const
{
    return m_attr.expression->stepValue(value, 0, table);
}

RVariant RQParameterAccessorImpl_TK46::indexToStored(int index, bool fineMode) const
{
    Pexa::IParameterExpression const* e = m_attr.expression;
    switch (m_attr.indexMode) {
    case RQParamAttr::Direct:
        if (!fineMode && e != nullptr) {
            // Goes from index to value, snaps on table 1 and comes back to a row, so the row
            // stored may differ from the index asked for. Fine mode stores the index unchanged.
            RVariant const x = snap(e->valueAt(static_cast<uint32_t>(index)), 1);
            return RVariant(static_cast<int32_t>(e->nearestIndex(x)));
        }
        return RVariant(index);
    case RQParamAttr::Nearest: {
        if (e == nullptr) {
            return RVariant();
        }
        RVariant const x = e->valueAt(static_cast<uint32_t>(index));
        return fineMode ? x : snap(x, 1);
    }
    default:
        return RVariant();
    }
}

// Direct looks for a row, so the value is converted to the table's own value type; Nearest stores
// the value, so it is converted to kind, the database's type. Without a table only Nearest in fine
// mode has a result.
RVariant RQParameterAccessorImpl_TK46::valueToStored(const QVariant& value, uint32_t kind, bool fineMode) const
{
    Pexa::IParameterExpression const* e = m_attr.expression;
    switch (m_attr.indexMode) {
    case RQParamAttr::Direct: {
        if (e == nullptr) {
            return RVariant();
        }
        RVariant const x = snap(toRVariant(value, e->valueType()), fineMode ? 0 : 1);
        int32_t const n = static_cast<int32_t>(e->nearestIndex(x));
        return n < 0 ? RVariant() : RVariant(n);
    }
    case RQParamAttr::Nearest: {
        RVariant const x = toRVariant(value, kind);
        if (e == nullptr) {
            return fineMode ? x : RVariant();
        }
        return snap(x, fineMode ? 0 : 1);
    }
    default:
        return RVariant();
    }
}

void RQParameterAccessorImpl_TK46::setCurrent(const QVariant& value, ExpressionType type, int, bool fineMode)
{
    Pexa::IParameterExpression const* e = m_attr.expression;
    uint32_t const kind = db().getValueType(m_key);
    RVariant stored;
    switch (type) {
    case RQParameterAccessorEnums::Index: {
        bool ok = false;
        int const index = value.toInt(&ok);
        if (!ok) {
            return;
        }
        stored = indexToStored(index, fineMode);
        break;
    }
    case RQParameterAccessorEnums::Value:
        stored = valueToStored(value, kind, fineMode);
        break;
    case RQParameterAccessorEnums::Text: {
        QString const text = value.toString();
        if (kind == RVariant::SINT || kind == RVariant::UINT || kind == RVariant::FLOAT) {
            if (e != nullptr) {
                // The parsed text is brought to the table's value type and then takes the same
                // path as a typed value, snapping included.
                RVariant const x = e->fromText(text.toUtf8().toStdString());
                if (!x.isValid()) {
                    return;
                }
                RVariant const typed = toRVariant(toQVariant(x), e->valueType());
                stored = valueToStored(toQVariant(typed), kind, fineMode);
            } else {
                // Without a table the text is read as a number and rounded to an integer: "12.5"
                // gives 13. For UINT, "-3" becomes 0 instead of wrapping to a huge number.
                bool ok = false;
                float const f = text.toFloat(&ok);
                int32_t n = 0;
                if (!ok || !roundToInt32(f, n)) {
                    return;
                }
                if (kind == RVariant::UINT && n < 0) {
                    n = 0;
                }
                stored = toRVariant(QVariant(static_cast<int>(n)), kind);
            }
        } else if (kind == RVariant::STRING) {
            stored = RVariant(text.toUtf8().constData());
        } else {
            return;
        }
        break;
    }
    default:
        return;
    }
    db().setValue(m_key, stored, true, nullptr);
}

void RQParameterAccessorImpl_TK46::incDec(int count, int, bool fineMode)
{
    Pexa::IParameterExpression const* e = m_attr.expression;
    RVariant const v = db().getValue(m_key);
    RVariant stored;
    if (m_attr.indexMode == RQParamAttr::Nearest) {
        if (e == nullptr) {
            return;
        }
        stored = e->stepValue(v, count, fineMode ? 0 : 1);
    } else if (m_attr.indexMode == RQParamAttr::Direct) {
        if (e == nullptr || fineMode) {
            // In 64 bits, so that a large count cannot overflow before the clamp.
            int64_t const c = static_cast<int32_t>(v.toUInt32());
            // The casts to int32_t bring negative values back: 4294967295 reads as -1.
            int64_t const lo = static_cast<int32_t>(db().getMinimum(m_key).toUInt32());
            int64_t const hi = static_cast<int32_t>(db().getMaximum(m_key).toUInt32());
            int64_t n = c + count;
            // With a range of 0 to 10, 3 stepped by -5 gives -2 and is stored as 0.
            if (hi < n) {
                n = hi;
            }
            if (lo > n) {
                n = lo;
            }
            stored = RVariant(static_cast<int32_t>(n));
        } else {
            // The step is taken in values on table 1 and then turned back into a row, so one count
            // may move the stored row by more than one.
            RVariant const x = e->stepValue(e->valueAt(tableIndex(*e, v)), count, 1);
            stored = RVariant(static_cast<int32_t>(e->nearestIndex(x)));
        }
    } else {
        return;
    }
    db().setValue(m_key, stored, true, nullptr);
}

void RQParameterAccessorImpl_TK46::onParameterChanged(Pexa::ParameterKey const& key, RVariant const&, void*)
{
    // The observer is registered by item and the channel is not compared, so a change on another
    // channel of the item signals too.
    if (key.item != m_key.item) {
        return;
    }
    if (QThread::currentThread() == thread()) {
        emit currentChanged(0);
    } else if (m_notices != nullptr) {
        m_notices->add(this);
    } else {
        QMetaObject::invokeMethod(
            this, [this] { emit currentChanged(0); }, Qt::QueuedConnection);
    }
}
