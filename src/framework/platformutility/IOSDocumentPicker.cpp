/*
 * Builds the picker on the dummy backend and relays the backend's signals; the dummy's setters
 * store a value and announce it only when it differs.
 */
#include "framework/platformutility/IOSDocumentPicker.h"

#include <memory>

namespace IOSDocumentPickingUtility {

namespace impl {

void DummyDocumentPickerImpl::setNameFilters(const QStringList& filters) {
    // Setting an equal list ends here without a signal, so a QML binding that writes back the same
    // value cannot start a loop.
    if (m_nameFilters == filters)
        return;
    m_nameFilters = filters;
    emit nameFiltersChanged();
}

void DummyDocumentPickerImpl::setCurrentFolder(const QUrl& folder) {
    if (m_currentFolder == folder)
        return;
    m_currentFolder = folder;
    emit currentFolderChanged();
}

}  // namespace impl

// The backend is created with this object as parent, so release() must give up the unique_ptr's
// ownership; otherwise the backend would be deleted at once.
IOSDocumentPicker::IOSDocumentPicker(QObject* parent)
    : QObject(parent), m_impl(std::make_unique<impl::DummyDocumentPickerImpl>(this).release()) {
    using Impl = impl::DocumentPickerImpl;
    connect(m_impl, &Impl::accepted, this, &IOSDocumentPicker::accepted);
    connect(m_impl, &Impl::rejected, this, &IOSDocumentPicker::rejected);
    connect(m_impl, &Impl::nameFiltersChanged, this, &IOSDocumentPicker::nameFiltersChanged);
    connect(m_impl, &Impl::selectedFileChanged, this, &IOSDocumentPicker::selectedFileChanged);
    connect(m_impl, &Impl::selectedFilesChanged, this, &IOSDocumentPicker::selectedFilesChanged);
    connect(m_impl, &Impl::currentFolderChanged, this, &IOSDocumentPicker::currentFolderChanged);
}

}  // namespace IOSDocumentPickingUtility
