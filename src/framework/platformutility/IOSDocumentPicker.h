/*
 * Gives QML documents a file picker whose work is done by an exchangeable backend. Calls and
 * property reads go from the outer object through m_impl to the backend, and changes come back as
 * backend signals relayed under the same names. The outer object keeps no copy of filters, folder
 * or selection, so each read shows the backend's present state.
 */
#pragma once
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace IOSDocumentPickingUtility {

namespace impl {

// A platform's document picker.
class DocumentPickerImpl : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Nothing is returned here, so a backend can report the outcome only through its signals and
    // the selection getters.
    virtual void open() = 0;
    virtual void close() = 0;
    virtual QStringList nameFilters() const = 0;
    virtual void setNameFilters(const QStringList& filters) = 0;
    virtual QUrl selectedFile() const = 0;
    virtual QList<QUrl> selectedFiles() const = 0;
    virtual QUrl currentFolder() const = 0;
    virtual void setCurrentFolder(const QUrl& folder) = 0;

signals:
    void accepted();
    void rejected();
    void nameFiltersChanged();
    void selectedFileChanged();
    void selectedFilesChanged();
    void currentFolderChanged();
};

// Desktops pick files with file dialogs: this picker keeps its settings and never opens, so
// it is never accepted nor rejected and never selects anything.
class DummyDocumentPickerImpl : public DocumentPickerImpl {
    Q_OBJECT

public:
    using DocumentPickerImpl::DocumentPickerImpl;

    void open() override {}
    void close() override {}
    QStringList nameFilters() const override { return m_nameFilters; }
    void setNameFilters(const QStringList& filters) override;
    // A default QUrl is empty, and the list below is empty too, so readers can test for "no
    // selection" without a special case.
    QUrl selectedFile() const override { return {}; }
    QList<QUrl> selectedFiles() const override { return {}; }
    QUrl currentFolder() const override { return m_currentFolder; }
    void setCurrentFolder(const QUrl& folder) override;

private:
    QStringList m_nameFilters;
    QUrl m_currentFolder;
};

}  // namespace impl

// The system document picker for documents, over the platform's backend, whose signals it
// passes on.
class IOSDocumentPicker : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList nameFilters READ nameFilters WRITE setNameFilters NOTIFY nameFiltersChanged)
    Q_PROPERTY(QUrl selectedFile READ selectedFile NOTIFY selectedFileChanged)
    Q_PROPERTY(QList<QUrl> selectedFiles READ selectedFiles NOTIFY selectedFilesChanged)
    Q_PROPERTY(QUrl currentFolder READ currentFolder WRITE setCurrentFolder NOTIFY currentFolderChanged)

public:
    // Creates the backend and connects its signals, so m_impl is set before any other member can
    // use it.
    explicit IOSDocumentPicker(QObject* parent = nullptr);

    Q_INVOKABLE void open() { m_impl->open(); }
    Q_INVOKABLE void close() { m_impl->close(); }
    QStringList nameFilters() const { return m_impl->nameFilters(); }
    // Emits nothing itself: nameFiltersChanged comes from the backend. With the dummy, setting the
    // same list twice in a row signals at most once.
    void setNameFilters(const QStringList& filters) { m_impl->setNameFilters(filters); }
    QUrl selectedFile() const { return m_impl->selectedFile(); }
    QList<QUrl> selectedFiles() const { return m_impl->selectedFiles(); }
    QUrl currentFolder() const { return m_impl->currentFolder(); }
    void setCurrentFolder(const QUrl& folder) { m_impl->setCurrentFolder(folder); }

signals:
    void accepted();
    void rejected();
    void nameFiltersChanged();
    void selectedFileChanged();
    void selectedFilesChanged();
    void currentFolderChanged();

private:
    // Deleted by the QObject base destructor as a child, so it must not be deleted by hand as
    // well.
    impl::DocumentPickerImpl* m_impl;  // a child
};

}  // namespace IOSDocumentPickingUtility
