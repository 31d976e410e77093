// Loads every QML module the shipped documents import, and the modules those import in turn
// (Qt's file dialog is drawn by QML of Qt's own that needs modules of its own), and names the
// Debian package to install for each one missing. A module installed by hand but not by
// scripts/setup fails too: the next fresh machine would not have it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

const QString kSource = QStringLiteral(TK_SOURCE_DIR);
// Qt's file dialog when the platform offers none of its own (as on a plain Debian desktop).
const QUrl kQtFileDialog(QStringLiteral("qrc:/qt-project.org/imports/QtQuick/Dialogs/quickimpl/qml/FileDialog.qml"));

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The module imports of a QML document (`import QtQuick.Controls 2.15 as C`), not its
// folder or script imports.
QStringList importsOfDocument(QString text) {
    // Qt's documents show imports in their comments too.
    static const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/|//[^\n]*"),
                                             QRegularExpression::DotMatchesEverythingOption);
    text.remove(comments);
    static const QRegularExpression re(QStringLiteral("^\\s*import\\s+([A-Za-z_][A-Za-z0-9_.]*)"),
                                       QRegularExpression::MultilineOption);
    QStringList out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// What a module's qmldir pulls in whenever it is imported; optional imports are left out
// (styles of other platforms).
QStringList importsOfQmldir(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\s*(?:default\\s+)?(?:import|depends)\\s+([A-Za-z_][A-Za-z0-9_.]*)"),
                                       QRegularExpression::MultilineOption);
    QStringList out;
    for (auto it = re.globalMatch(text); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// The modules this project builds itself: declared in CMake, or registered from C++.
QSet<QString> ownModules() {
    static const QRegularExpression declared(QStringLiteral("\\bURI\\s+([A-Za-z_][A-Za-z0-9_.]*)"));
    static const QRegularExpression registered(
        QStringLiteral("(?:kUri\\s*=\\s*|qmlRegister\\w*(?:<[^>]*>)?\\(\\s*)\"([A-Za-z_][A-Za-z0-9_.]*)\""));
    QSet<QString> out;
    for (const char* area : {"src", "qml", "tests"}) {
        QDirIterator it(kSource + "/" + area, {QStringLiteral("CMakeLists.txt"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString text = readAll(path);
            const QRegularExpression& re = path.endsWith(QLatin1String(".cpp")) ? registered : declared;
            for (auto m = re.globalMatch(text); m.hasNext();)
                out.insert(m.next().captured(1));
        }
    }
    return out;
}

// The modules imported by the documents the program ships (under qml/ and src/).
QSet<QString> shippedImports() {
    QSet<QString> out;
    for (const char* area : {"src", "qml"}) {
        QDirIterator it(kSource + "/" + area, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            for (const QString& m : importsOfDocument(readAll(it.next())))
                out.insert(m);
        }
    }
    return out;
}

QString moduleDir(const QString& uri) {
    return QLibraryInfo::path(QLibraryInfo::QmlImportsPath) + "/" + QString(uri).replace('.', '/');
}

// The documents and qmldir of one installed module, without descending into modules of its
// own below it (QtQuick/Controls/Fusion) or Qt Design Studio's support files.
QStringList importsOfInstalledModule(const QString& dir) {
    QStringList out = importsOfQmldir(readAll(dir + "/qmldir"));
    QStringList folders{dir};
    while (!folders.isEmpty()) {
        const QDir folder(folders.takeFirst());
        for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (f.isDir()) {
                if (f.fileName() != QLatin1String("designer") && !QFile::exists(f.filePath() + "/qmldir"))
                    folders << f.filePath();
            } else if (f.suffix() == QLatin1String("qml")) {
                out << importsOfDocument(readAll(f.filePath()));
            }
        }
    }
    return out;
}

// Debian's package for a module: "qml6-module-" and the URI in lower case with dashes, where
// the controls' styles and the dialogs' implementation ship with the module above them.
QString debianPackageFor(const QString& uri) {
    QString base = uri;
    for (const char* within : {"QtQuick.Controls", "QtQuick.Dialogs", "QtQuick.Templates", "QtQuick.Layouts"}) {
        if (uri.startsWith(QLatin1String(within) + QLatin1Char('.')))
            base = QLatin1String(within);
    }
    return QStringLiteral("qml6-module-") + base.toLower().replace('.', '-');
}

// The package that owns a file, as dpkg knows it; empty when dpkg does not know it.
QString owningPackage(const QString& file) {
    QProcess dpkg;
    dpkg.start(QStringLiteral("dpkg"), {QStringLiteral("-S"), file});
    if (!dpkg.waitForFinished(60000) || dpkg.exitCode() != 0)
        return {};
    const QString line = QString::fromUtf8(dpkg.readAllStandardOutput()).section('\n', 0, 0);
    return line.section(':', 0, 0).trimmed();
}

QSet<QString> setupPackages() {
    const QString text = readAll(kSource + "/scripts/setup");
    const int start = text.indexOf(QLatin1String("PKGS=("));
    const int end = text.indexOf(')', start);
    QSet<QString> out;
    if (start < 0 || end < 0)
        return out;
    for (const QString& word : text.mid(start + 6, end - start - 6).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        out.insert(word);
    return out;
}

class QmlModules : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_qml_modules";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr)
            app = new QGuiApplication(argc, argv);
        // Every module reached from the shipped documents, and whether it is installed.
        const QSet<QString> own = ownModules();
        QStringList queue = shippedImports().values();
        while (!queue.isEmpty()) {
            const QString uri = queue.takeFirst();
            if (own.contains(uri) || modules.count(uri) != 0)
                continue;
            // Qt loads its own file dialog's QML by code, not by an import.
            if (uri == QLatin1String("QtQuick.Dialogs"))
                queue << QStringLiteral("QtQuick.Dialogs.quickimpl");
            const QString dir = moduleDir(uri);
            const bool installed = QFile::exists(dir + "/qmldir");
            modules[uri] = installed;
            if (installed)
                queue << importsOfInstalledModule(dir);
        }
    }

    static QString missingReport(const QString& uri) {
        return QStringLiteral("QML module %1 is not installed: install the Debian package %2 (scripts/setup)")
            .arg(uri, debianPackageFor(uri));
    }

    static inline QGuiApplication* app = nullptr;
    static inline std::map<QString, bool> modules;
};

TEST_F(QmlModules, TheSearchReachesQtsDialogImplementation) {
    // Guards the search itself: without these it would pass by finding nothing.
    for (const char* uri : {"QtQuick", "QtQuick.Dialogs", "QtQuick.Dialogs.quickimpl", "Qt.labs.folderlistmodel",
                            "QtQuick.Controls.Basic", "QtQuick.Templates"})
        EXPECT_EQ(modules.count(QString::fromLatin1(uri)), 1u) << uri << " was not reached";
}

TEST_F(QmlModules, EveryModuleIsInstalledAndLoads) {
    QQmlEngine engine;
    for (const auto& [uri, installed] : modules) {
        if (!installed) {
            ADD_FAILURE() << missingReport(uri).toStdString();
            continue;
        }
        QQmlComponent c(&engine);
        c.setData(QStringLiteral("import QtQml\nimport %1\nQtObject {}\n").arg(uri).toUtf8(), QUrl());
        EXPECT_TRUE(c.isReady()) << uri.toStdString() << ": " << c.errorString().toStdString();
    }
}

TEST_F(QmlModules, QtsFileDialogImplementationLoads) {
    QQmlEngine engine;
    QQmlComponent dialogs(&engine);
    dialogs.setData("import QtQml\nimport QtQuick.Dialogs\nQtObject {}\n", QUrl());
    ASSERT_TRUE(dialogs.isReady()) << dialogs.errorString().toStdString();
    QQmlComponent impl(&engine, kQtFileDialog);
    static const QRegularExpression missing(QStringLiteral("module \"([^\"]+)\" is not installed"));
    const QRegularExpressionMatch m = missing.match(impl.errorString());
    EXPECT_FALSE(m.hasMatch()) << missingReport(m.captured(1)).toStdString();
    EXPECT_TRUE(impl.isReady()) << impl.errorString().toStdString();
}

TEST_F(QmlModules, ScriptsSetupInstallsEveryModulesPackage) {
    if (QStandardPaths::findExecutable(QStringLiteral("dpkg")).isEmpty())
        GTEST_SKIP() << "no dpkg: not a Debian machine";
    const QSet<QString> listed = setupPackages();
    ASSERT_FALSE(listed.isEmpty()) << "no PKGS=( … ) list in scripts/setup";
    for (const auto& [uri, installed] : modules) {
        const QString expected = debianPackageFor(uri);
        if (installed) {
            // The naming rule is what the report of a missing module relies on.
            const QString owner = owningPackage(moduleDir(uri) + "/qmldir");
            ASSERT_FALSE(owner.isEmpty()) << "dpkg knows no package of " << uri.toStdString();
            EXPECT_EQ(owner.toStdString(), expected.toStdString()) << "package of " << uri.toStdString();
        }
        EXPECT_TRUE(listed.contains(expected))
            << "scripts/setup does not install " << expected.toStdString() << " (QML module " << uri.toStdString() << ")";
    }
}

}  // namespace
