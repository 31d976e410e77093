/*
 * Forwards the device list and scan requests to the shared implementation. It is taken once, in
 * the constructor, so no change signals need emitting by hand.
 */
#include "framework/RQDeviceList.h"

#include "framework/RQDeviceListService.h"

RQDeviceList::RQDeviceList(QObject* parent)
    : QObject(parent), m_impl(RQDeviceListService::instance().acquireImpl()) {
    if (m_impl) {
        connect(m_impl.get(), &RQDeviceListAbstractImpl::deviceIDsChanged, this,
                &RQDeviceList::deviceIDsChanged);
        connect(m_impl.get(), &RQDeviceListAbstractImpl::scanningChanged, this,
                &RQDeviceList::scanningChanged);
    }
}

RQDeviceList::~RQDeviceList() = default;

QStringList RQDeviceList::deviceIDs() const {
    return m_impl ? m_impl->deviceIDs() : QStringList();
}

bool RQDeviceList::scanning() const {
    return m_impl ? m_impl->scanning() : false;
}

bool RQDeviceList::startScan(const QVariantMap& options) {
    // Without an implementation no scan starts and the caller gets false. As the implementation is
    // shared, a scan concerns the other lists too.
    return m_impl ? m_impl->startScan(options) : false;
}

void RQDeviceList::stopScan() {
    if (m_impl)
        m_impl->stopScan();
}
