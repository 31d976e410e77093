/*
 * Answers the framework's interfaces from the fake devices and turns device signals into interface
 * signals. A parameter write is converted to an index and stored through Device::setIndex, whose
 * signal then returns to the implementations of that parameter, so the writer hears of its own
 * change the same way as the others. Reads go to the device at call time, except for the updater's
 * version and message, which are copied. Constructors and destructors keep the backend's counters,
 * which the cache tests rely on.
 */
#include "framework/support/FakeImpls.h"

#include "mixer/impl/MeterCurves.h"

#include <algorithm>
#include <cmath>

namespace fake {

ParameterImpl::ParameterImpl(const QString& deviceID, RQParamID::ID paramID, Device* device)
    : RQParameterAccessorAbstractImpl(deviceID, paramID), m_device(device) {
    ++Backend::instance().parameterImpls.created;
    // The device announces changes of all its parameters, so each implementation filters by its
    // own id. The this-> is needed because the constructor argument of the same name hides the
    // method. Passing this as context ends the connection with the object.
    connect(device, &Device::parameterChanged, this, [this](int changed) {
        if (changed == this->paramID())
            emit currentChanged(0);
    });
}

ParameterImpl::~ParameterImpl() {
    ++Backend::instance().parameterImpls.destroyed;
}

const Parameter* ParameterImpl::param() const {
    return m_device ? m_device->parameter(paramID()) : nullptr;
}

bool ParameterImpl::isAvailable(int channel) const {
    return channel == 0 && param();
}

// Converts an index to the requested form. With scale 0.5 and unit dB, index 50 gives 50, 25 or
// "25dB". A string parameter ignores the index for Value and Text and returns its stored text.
QVariant ParameterImpl::form(int index, ExpressionType type) const {
    const Parameter* p = param();
    if (!p)
        return QVariant();
    switch (type) {
    case RQParameterAccessorEnums::Index:
        return index;
    case RQParameterAccessorEnums::Value:
        return p->isString ? QVariant(p->text) : QVariant(index * p->valueScale);
    case RQParameterAccessorEnums::Text:
        return p->isString ? p->text : QString::number(index * p->valueScale) + p->unit;
    default:
        return QVariant();
    }
}

QVariant ParameterImpl::current(ExpressionType type, int) const {
    const Parameter* p = param();
    return p ? form(p->current, type) : QVariant();
}

QVariant ParameterImpl::initial(ExpressionType type, int) const {
    const Parameter* p = param();
    return p ? form(p->initial, type) : QVariant();
}

QVariant ParameterImpl::minimum(ExpressionType type, int) const {
    const Parameter* p = param();
    return p ? form(p->minimum, type) : QVariant();
}

QVariant ParameterImpl::maximum(ExpressionType type, int) const {
    const Parameter* p = param();
    return p ? form(p->maximum, type) : QVariant();
}

// The list must not be empty, since the result is dereferenced. On a tie the earlier step wins:
// with steps 20 and 30, index 25 gives 20.
static int nearestStep(const QVector<int>& steps, int index) {
    return *std::min_element(steps.begin(), steps.end(),
                             [index](int a, int b) { return std::abs(a - index) < std::abs(b - index); });
}

void ParameterImpl::setCurrent(const QVariant& value, ExpressionType type, int, bool fineMode) {
    Parameter* p = m_device ? m_device->parameter(paramID()) : nullptr;
    if (!p)
        return;
    if (p->isString) {
        // Text has no index to set, so an Index write to a string parameter is dropped.
        if (type == RQParameterAccessorEnums::Text || type == RQParameterAccessorEnums::Value)
            m_device->setText(paramID(), value.toString());
        return;
    }
    bool ok = false;
    double number = 0;
    switch (type) {
    case RQParameterAccessorEnums::Index:
        number = value.toInt(&ok);
        break;
    case RQParameterAccessorEnums::Value:
        // Undoes the scaling in form(): Value 25 at scale 0.5 is index 50. The scale must not be
        // zero.
        number = value.toDouble(&ok) / p->valueScale;
        break;
    case RQParameterAccessorEnums::Text: {
        QString text = value.toString().trimmed();
        // "25 dB" loses its unit and then the space, giving 25 and index 50. The match is
        // case-sensitive: "25db" keeps its suffix, fails to parse and is refused.
        if (!p->unit.isEmpty() && text.endsWith(p->unit))
            text.chop(p->unit.size());
        number = text.trimmed().toDouble(&ok) / p->valueScale;
        break;
    }
    default:
        return;
    }
    if (!ok)  // refused text or value: the parameter stays as it is
        return;
    // Rounding comes first, then the range, then the coarse step. Value 12.3 at scale 0.5 is 24.6,
    // rounded to 25, and lands on step 20 unless fineMode is set.
    int index = std::clamp(static_cast<int>(std::lround(number)), p->minimum, p->maximum);
    if (!fineMode && !p->coarseSteps.isEmpty())
        index = nearestStep(p->coarseSteps, index);
    m_device->setIndex(paramID(), index);
}

void ParameterImpl::incDec(int count, int, bool fineMode) {
    Parameter* p = m_device ? m_device->parameter(paramID()) : nullptr;
    if (!p || p->isString)
        return;
    if (fineMode || p->coarseSteps.isEmpty()) {
        // The sum may leave the range, because setIndex clamps it: 98 + 5 ends at 100 when that is
        // the maximum.
        m_device->setIndex(paramID(), p->current + count);
        return;
    }
    const QVector<int>& steps = p->coarseSteps;
    // Counting starts from the step nearest to the current index. From 52 with steps of 10, one
    // step up goes to 60, not 62. The lookup succeeds because nearestStep returns an element of
    // the list.
    const int at = static_cast<int>(steps.indexOf(nearestStep(steps, p->current)));
    const int to = std::clamp(at + count, 0, static_cast<int>(steps.size()) - 1);
    m_device->setIndex(paramID(), steps[to]);
}

MeterImpl::MeterImpl(const QString& deviceID, RQMeterID::ID meterID, Device* device)
    : RQMeterDataAccessorAbstractImpl(deviceID, meterID), m_device(device) {
    ++Backend::instance().meterImpls.created;
}

MeterImpl::~MeterImpl() {
    ++Backend::instance().meterImpls.destroyed;
}

// A removed device or a meter without a reading counts as -1270, that is -127.0 dB.
int MeterImpl::raw() const {
    if (!m_device)
        return -1270;
    auto it = m_device->meters.find(meterID());
    return it == m_device->meters.end() ? -1270 : it->second;
}

QVariant MeterImpl::current(ExpressionType type, int) const {
    const int level = raw();
    // Maps -60..0 dB onto 0..1 and holds values outside at the ends: raw -200 is -20 dB, or 40 /
    // 60 = 0.667.
    const double linear = (std::clamp(level / 10.0, -60.0, 0.0) + 60.0) / 60.0;
    switch (type) {
    case RQMeterDataAccessorEnums::Normalized:
        // The bar position on the mixer's meter curve, as the device accessor answers it, so
        // that a screen reading the wrong form shows a wrong fill over the fakes too.
        return level == 8191 ? 1.0f : TK46::MeterCurves::curvePosition(static_cast<float>(level) / 10.0f);
    case RQMeterDataAccessorEnums::LinearNormalizedWithDecibel:
        return level == 8191 ? 1.0f : static_cast<float>(linear);
    case RQMeterDataAccessorEnums::RawData:
        return level;
    case RQMeterDataAccessorEnums::Text:
        return QString::number(level / 10.0, 'f', 1) + QStringLiteral("dB");
    default:
        return QVariant();
    }
}

bool MeterImpl::peak(int) const {
    // Derived from the reading and not latched, so it ends as soon as another value is stored.
    return raw() == 8191;
}

DeviceImpl::DeviceImpl(const QString& deviceID, Device* device)
    : RQDeviceAbstractImpl(deviceID), m_device(device) {
    ++Backend::instance().deviceImpls.created;
    connect(device, &Device::statusChanged, this, &RQDeviceAbstractImpl::statusChanged);
    connect(device, &Device::versionChanged, this, &RQDeviceAbstractImpl::versionChanged);
}

DeviceImpl::~DeviceImpl() {
    ++Backend::instance().deviceImpls.destroyed;
}

void DeviceImpl::setMetaData(const QVariantMap& metaData) {
    // Equal metadata is dropped, so a handler that writes the same map back does not start a loop.
    if (metaData == m_metaData)
        return;
    m_metaData = metaData;
    emit metaDataChanged();
}

bool DeviceImpl::requestConnect(const QVariantMap& options) {
    // Kept for a test to inspect. The device status does not change here; a test sets it through
    // Device::setStatus.
    lastConnectOptions = options;
    return true;
}

bool DeviceImpl::sendEvent(RQDeviceEventID::ID eventID, const QVariantMap& options) {
    // The event comes straight back to listeners, before this call returns.
    emit eventReceived(eventID, options);
    return true;
}

DeviceListImpl::DeviceListImpl() {
    ++Backend::instance().deviceListImpls.created;
    connect(&Backend::instance(), &Backend::deviceListChanged, this, &RQDeviceListAbstractImpl::deviceIDsChanged);
}

DeviceListImpl::~DeviceListImpl() {
    ++Backend::instance().deviceListImpls.destroyed;
}

SystemImpl::SystemImpl() {
    ++Backend::instance().systemImpls.created;
    connect(&Backend::instance(), &Backend::databaseRefreshRequested, this,
            [this](const QString& deviceID) { emit databaseRefreshed(deviceID); });
}

SystemImpl::~SystemImpl() {
    ++Backend::instance().systemImpls.destroyed;
}

bool SystemImpl::sendEvent(RQSystemEventID::ID eventID, const QVariantMap& options) {
    emit eventReceived(eventID, options);
    return true;
}

FirmwareUpdaterImpl::FirmwareUpdaterImpl(const QString& deviceID, Device* device)
    : RQFirmwareUpdaterAbstractImpl(deviceID), m_device(device) {
    ++Backend::instance().updaterImpls.created;
    // Copies, because the getters return references, which stay valid here even after the device
    // is removed.
    m_updateVersion = device->firmware.versions;
    m_message = device->firmware.status;
    connect(device, &Device::firmwareChanged, this, [this] {
        // Both copies are updated before the first signal, so a slot on any of the three sees the
        // new version and message together.
        m_updateVersion = m_device->firmware.versions;
        m_message = m_device->firmware.status;
        emit updateVersionChanged();
        emit updateStatusMessageChanged();
        emit updateAvailableChanged();
    });
    connect(device, &Device::firmwareStatusChanged, this, [this] {
        m_message = m_device->firmware.status;
        emit updateStatusMessageChanged();
    });
    connect(device, &Device::firmwareFinished, this, [this](int result) {
        // The flag is cleared before updateFinished, so its listeners see the update as ended. A
        // finish with no update running still emits updateFinished, but not updatingChanged.
        if (m_updating) {
            m_updating = false;
            emit updatingChanged();
        }
        emit updateFinished(static_cast<UpdateResult>(result));
    });
    connect(device, &Device::firmwareResumed, this, [this] {
        if (m_updating)
            return;
        // A resumed update emits no updateStarted, unlike update().
        m_updating = true;
        emit updatingChanged();
    });
}

double FirmwareUpdaterImpl::updatingProgress() const {
    return m_updating && m_device ? m_device->firmware.progress : 0.0;
}

FirmwareUpdaterImpl::~FirmwareUpdaterImpl() {
    ++Backend::instance().updaterImpls.destroyed;
}

void FirmwareUpdaterImpl::setOptions(const QVariantMap& options) {
    if (options == m_options)
        return;
    m_options = options;
    emit optionsChanged();
}

void FirmwareUpdaterImpl::setUpdateVersion(const QVariantMap& version) {
    // Changes only this copy, so the next firmwareChanged from the device overwrites it.
    m_updateVersion = version;
    emit updateVersionChanged();
}

void FirmwareUpdaterImpl::update() {
    // Nothing here ends the update by itself: it runs until the device reports a finish or
    // cancelUpdate() is called.
    m_updating = true;
    emit updatingChanged();
    emit updateStarted();
}

void FirmwareUpdaterImpl::cancelUpdate() {
    m_updating = false;
    emit updatingChanged();
    // A cancelled update is reported as a failure, after isUpdating() has turned false.
    emit updateFinished(RQFirmwareUpdaterEnums::UpdateFail);
}

}  // namespace fake
