#pragma once
#include <QDateTime>
#include <QFileInfo>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>

namespace QuickToolkit {

// A file path for scripts: read-only facts about what the path names now, and file operations
// that report failure through their result. A path object never changes; operations that give
// a path return a new object owned by the script engine. Relative paths are taken relative to
// the process's current directory by every operation. GUI thread.
class QuickPath : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString filePath READ filePath CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(QuickToolkit::QuickPath* parent READ parentPath CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString suffix READ suffix CONSTANT)
    Q_PROPERTY(QVariant suffixes READ suffixes CONSTANT)
    Q_PROPERTY(QString stem READ stem CONSTANT)
    Q_PROPERTY(bool isFile READ isFile CONSTANT)
    Q_PROPERTY(bool isDir READ isDir CONSTANT)
    Q_PROPERTY(double size READ size CONSTANT)
    Q_PROPERTY(QDateTime birthTime READ birthTime CONSTANT)
    Q_PROPERTY(QDateTime lastModified READ lastModified CONSTANT)
    Q_PROPERTY(QDateTime lastRead READ lastRead CONSTANT)

public:
    explicit QuickPath(const QString& path = {}, QObject* parent = nullptr);

    // A new parentless path handed to the script engine, which deletes it when unreferenced.
    static QuickPath* make(const QString& path);

    QString filePath() const { return m_path; }
    QUrl url() const;
    QuickPath* parentPath() const;
    QString name() const { return info().fileName(); }
    QString suffix() const { return info().suffix(); }
    QVariant suffixes() const;
    QString stem() const { return info().baseName(); }
    bool isFile() const { return info().isFile(); }
    bool isDir() const { return info().isDir(); }
    double size() const { return static_cast<double>(info().size()); }
    QDateTime birthTime() const { return info().birthTime(); }
    QDateTime lastModified() const { return info().lastModified(); }
    QDateTime lastRead() const { return info().lastRead(); }

    Q_INVOKABLE bool mkdir() const;
    Q_INVOKABLE bool rmdir() const;
    Q_INVOKABLE bool exists() const;
    Q_INVOKABLE QuickToolkit::QuickPath* resolve() const;
    // False without a target.
    Q_INVOKABLE bool rename(QuickToolkit::QuickPath* target) const;
    Q_INVOKABLE QuickToolkit::QuickPath* joinpath(const QStringList& other) const;
    Q_INVOKABLE QList<QObject*> glob(const QStringList& nameFilters) const;
    Q_INVOKABLE bool unlink() const;
    // The whole file decoded; "" when it cannot be read or no decoder knows the encoding.
    Q_INVOKABLE QString readText(const QString& encoding = QStringLiteral("UTF-8")) const;

private:
    // Read anew on each call: the properties describe the file as it is now.
    QFileInfo info() const { return QFileInfo(m_path); }

    QString m_path;
};

}  // namespace QuickToolkit
