/*
 * Path operations for scripts, built on QDir, QFile and QFileInfo, with the stored string as their
 * only state. Queries ask a fresh QFileInfo, while the operations that change the disk refuse an
 * empty path and make the others absolute first. Each path handed back comes from make(), which
 * gives it to the script engine.
 */
#include "framework/quicktoolkit/QuickPath.h"

#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QStringDecoder>

#include "platform/fs/SafeSave.h"

#include <memory>
#include <vector>

namespace QuickToolkit {

namespace {

// Refuses files larger than this: a script reading a huge file as text is a mistake, and the
// decode would hold the GUI thread for long.
constexpr qint64 kMaxTextBytes = 64 * 1024 * 1024;

QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

}  // namespace

QuickPath::QuickPath(const QString& path, QObject* parent) : QObject(parent), m_path(path) {}

QuickPath* QuickPath::make(const QString& path) {
    auto made = std::make_unique<QuickPath>(path);
    // Set explicitly because the engine takes over parentless objects by itself only when an
    // invokable returns them, not when a property such as parent does.
    QJSEngine::setObjectOwnership(made.get(), QJSEngine::JavaScriptOwnership);
    return made.release();
}

QUrl QuickPath::url() const {
    // ":/a/b.png" becomes "qrc:/a/b.png"; fromLocalFile() would turn it into a file URL instead.
    if (m_path.startsWith(QLatin1String(":/")))
        return QUrl(QStringLiteral("qrc") + m_path);
    return QUrl::fromLocalFile(m_path);
}

QuickPath* QuickPath::parentPath() const {
    return make(info().path());
}

QVariant QuickPath::suffixes() const {
    // "a.tar.gz" gives ["tar", "gz"]; a name without a dot gives a list holding one empty string.
    return info().completeSuffix().split(QLatin1Char('.'), Qt::KeepEmptyParts);
}

bool QuickPath::mkdir() const {
    // Creates missing parent directories too, and succeeds if the directory is already there.
    return !m_path.isEmpty() && QDir().mkpath(absolute(m_path));
}

bool QuickPath::rmdir() const {
    return !m_path.isEmpty() && QDir().rmdir(absolute(m_path));
}

bool QuickPath::exists() const {
    return info().exists();
}

QuickPath* QuickPath::resolve() const {
    // Links are not followed and the path need not exist.
    return make(absolute(m_path));
}

bool QuickPath::rename(QuickPath* target) const {
    if (!target || m_path.isEmpty() || target->m_path.isEmpty())
        return false;
    return QDir().rename(absolute(m_path), absolute(target->m_path));
}

QuickPath* QuickPath::joinpath(const QStringList& other) const {
    QString joined = m_path;
    for (const QString& part : other)
        joined += QLatin1Char('/') + part;
    // Cleaning once at the end resolves dots and doubled slashes: "/a" with "b" and "../c" gives
    // "/a/c".
    return make(QDir::cleanPath(joined));
}

QList<QObject*> QuickPath::glob(const QStringList& nameFilters) const {
    QList<QObject*> found;
    const QDir dir(m_path);
    // QDir takes an empty path for the current directory, which would otherwise be listed here.
    if (m_path.isEmpty() || !dir.exists())
        return found;
    const QStringList names = dir.entryList(nameFilters, QDir::AllEntries | QDir::NoDotAndDotDot,
                                            QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        found.append(make(dir.filePath(name)));
    return found;
}

bool QuickPath::unlink() const {
    // Only files: a directory is removed through rmdir.
    const QFileInfo fi = info();
    // isDir() follows links, so the second test lets a link to a directory be removed as a link.
    if (m_path.isEmpty() || (fi.isDir() && !fi.isSymLink()))
        return false;
    return QFile::remove(absolute(m_path));
}

QString QuickPath::readText(const QString& encoding) const {
    QStringDecoder decoder(encoding.toUtf8().constData());
    if (!decoder.isValid())
        return {};
    if (m_path.startsWith(QLatin1String(":/"))) {
        QFile resource(m_path);
        if (!resource.open(QIODevice::ReadOnly))
            return {};
        return decoder.decode(resource.read(kMaxTextBytes));
    }
    // Files on disk are read without blocking on a FIFO and only when regular.
    std::vector<uint8_t> bytes;
    if (!SafeSave::readFile(QFile::encodeName(absolute(m_path)).toStdString(), bytes, kMaxTextBytes))
        return {};
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace QuickToolkit
