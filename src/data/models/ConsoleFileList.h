#pragma once
// Import and export of the whole scene list as a ".tk46" console-file pack (singleton
// "ConsoleFileList"). An import that fails leaves the scenes as they were.
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QUrl>

#include <future>

class ConsoleDataList;
class ConsoleFiles;

namespace SceneManagement {
class SceneList;
}

namespace ConsoleFileManagement {

class ConsoleFileMetaData {
    Q_GADGET
};

class ConsoleFileList : public QObject {
    Q_OBJECT
    // Why the last import or export failed, for the user's message: "disk-full",
    // "permission-denied", "not-found", "wrong-kind", "damaged", "failed"; empty after success.
    Q_PROPERTY(QString lastFailure READ lastFailure NOTIFY lastFailureChanged)
public:
    using QObject::QObject;

    Q_INVOKABLE void importFile(const QUrl& filePath, const QJSValue& callback);
    Q_INVOKABLE void exportFile(const QUrl& filePath, const QJSValue& callback);
    QString lastFailure() const { return m_lastFailure; }

    virtual std::future<bool> importFile(const QString& path) = 0;
    virtual std::future<bool> exportFile(const QString& path) = 0;

signals:
    void lastFailureChanged();

private:
    std::future<bool> noting(std::future<bool> (ConsoleFileList::*operation)(const QString&), const QUrl& url);

    QString m_lastFailure;
};

namespace Impl {

class ConsoleFileListImpl : public ConsoleFileList {
    Q_OBJECT
public:
    ConsoleFileListImpl(SceneManagement::SceneList* scenes, ConsoleFiles* files, ConsoleDataList* list,
                        const QString& consoleFilePath);

    std::future<bool> importFile(const QString& path) override;
    std::future<bool> exportFile(const QString& path) override;

private:
    SceneManagement::SceneList* m_scenes;
    ConsoleFiles* m_files;
    ConsoleDataList* m_list;
    QString m_path;
};

}  // namespace Impl
}  // namespace ConsoleFileManagement

Q_DECLARE_METATYPE(ConsoleFileManagement::ConsoleFileMetaData)
