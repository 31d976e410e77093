/*
 * Compares the texts in the program's QML and script files with the catalogues, in both
 * directions. A shown text must be translated and have an entry in all three languages, or be on
 * the as-written list. A catalogue message must be marked in a document or a native source, or
 * belong to a context kept for the catalogues only. The fixture scans the sources and loads the
 * catalogue keys anew for each test; TK_SOURCE_DIR and TK_AS_WRITTEN_LIST must be defined by the
 * build as string literals.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include "QmlTextScan.h"
#include "TsCatalogue.h"

namespace {

using Key = QPair<QString, QString>;  // context, source

// Contexts kept in the catalogues for screens this desktop program does not show.
const QSet<QString> kCatalogueOnlyContexts = {"DriverSettingsMacOS", "DriverSettingsWindows"};

// One line of the as-written list. The flag used is set when a shown text matches, so it means
// something only after all texts have been looked up.
struct AsWritten {
    QString path;  // a file, or a folder ending in '/', relative to the source tree
    QString text;  // "*" for every text of the path
    QString reason;
    int line = 0;
    bool used = false;
};

// Failure is reported through error, which stays untouched on success. A malformed line ends the
// reading and returns the entries before it, so callers check error first.
QList<AsWritten> readAsWrittenList(QString* error) {
    QList<AsWritten> list;
    QFile file(QStringLiteral(TK_AS_WRITTEN_LIST));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = file.errorString();
        return list;
    }
    int number = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(0).trimmed();
        // Counted before blank and comment lines are skipped, so the number is the one an editor
        // shows.
        ++number;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // The separator includes its spaces, so a text may contain a bare bar. A line with nothing
        // after the last bar loses its trailing space to the trim, splits into two parts and is
        // rejected.
        const QStringList parts = line.split(QStringLiteral(" | "));
        if (parts.size() != 3 || parts[2].trimmed().isEmpty()) {
            *error = QStringLiteral("line %1: want 'path | text | reason'").arg(number);
            return list;
        }
        // A backslash and n typed in the list become a real line break, because the scanner's
        // texts have their escapes decoded. The flag used keeps its default of false.
        list.append({parts[0].trimmed(), QString(parts[1].trimmed()).replace("\\n", "\n"), parts[2].trimmed(), number});
    }
    return list;
}

struct SourceFile {
    QString path;     // relative to the source tree
    QString context;  // base name
    QmlTextScan scan;
};

QList<SourceFile> scanProgramSources() {
    QList<SourceFile> files;
    const QDir root(QStringLiteral(TK_SOURCE_DIR));
    for (const char* folder : {"qml", "src/app/qml"}) {
        QDirIterator it(root.filePath(folder), {"*.qml", "*.js"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString absolute = it.next();
            QFile f(absolute);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            // Removes only the last suffix: Main.view.qml would give Main.view.
            const QString context = QFileInfo(absolute).completeBaseName();
            files.append({root.relativeFilePath(absolute), context, scanQmlTexts(QString::fromUtf8(f.readAll()), context)});
        }
    }
    // A directory iterator promises no order; sorting keeps the order of failure messages steady.
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

// Writes line breaks as \n, so a message stays on one line and shows the text in the form the list
// expects.
std::string quoted(const QString& s) { return ("\"" + QString(s).replace("\n", "\\n") + "\"").toStdString(); }

TEST(TextScan, FindsTheLiteralsOfTextPlacesAndTheTranslatedOnes) {
    const QString code = QStringLiteral(R"(
Item {
    // text: "a comment"
    property string okText: qsTr("OK")
    Text { text: on ? "ON"
                    : "OFF"; color: "#ffffff" }
    objectName: "notShown"
    Confirm { descriptionText: qsTr("first, "
                                     + "second") }
    Segmented { segmentedControl.model: ["Low", "High", { lit: "inactive" }] }
    function f() { if (x.text === "compared") hooks.alert("Failed", "detail: " + key); alert.titleText = 'Set' }
    Image { source: qsTranslate("Other", "qrc:/a.svg") }
    Text { text: "100" }
    Text { text: typeof m === "string" ? m : "" }
}
)");
    const QmlTextScan scan = scanQmlTexts(code, "Doc");
    QStringList shown;
    for (const ScannedText& s : scan.visible)
        shown << (s.translated ? "tr:" : "") + s.text + "@" + QString::number(s.line);
    EXPECT_EQ(shown.join(" | ").toStdString(),
              "tr:OK@4 | ON@5 | OFF@6 | tr:first, second@8 | Low@10 | High@10 | Failed@11 | detail: @11 | Set@11");
    QStringList marked;
    for (const ScannedMessage& m : scan.marked)
        marked << m.context + "/" + m.source;
    // The image source is not in a text place, yet it appears here under the context its call
    // names: marking does not depend on being shown.
    EXPECT_EQ(marked.join(" | ").toStdString(), "Doc/OK | Doc/first, second | Other/qrc:/a.svg");
}

class ProgramTexts : public ::testing::Test {
protected:
    void SetUp() override {
        files = scanProgramSources();
        // Guards against a wrong source folder: with no files scanned, the loops over shown texts
        // would have nothing to check.
        ASSERT_GT(files.size(), 50) << "the QML documents were not found under " TK_SOURCE_DIR;
        for (const char* code : {"en_US", "ja_JP", "zh_CN"}) {
            const TsCatalogue c = readTsFile(catalogueFile(code));
            ASSERT_TRUE(c.error.isEmpty()) << code;
            for (const TsMessage& m : c.messages)
                inCatalogue[code].insert({m.context, m.source});
        }
    }
    QList<SourceFile> files;
    QMap<QString, QSet<Key>> inCatalogue;
};

TEST_F(ProgramTexts, EveryShownTextIsTranslatedOrKnowinglyAsWritten) {
    QString error;
    QList<AsWritten> asWritten = readAsWrittenList(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Goes through the whole list without stopping at the first match, so a folder entry and an
    // exact entry for the same text are both marked as used.
    const auto listed = [&](const QString& path, const QString& text) {
        bool found = false;
        for (AsWritten& e : asWritten) {
            // A path that ends in a slash covers everything below that folder; any other must
            // equal the file's whole relative path.
            const bool pathMatches = e.path.endsWith('/') ? path.startsWith(e.path) : path == e.path;
            if (pathMatches && (e.text == "*" || e.text == text)) {
                e.used = true;
                found = true;
            }
        }
        return found;
    };
    for (const SourceFile& f : files) {
        for (const ScannedText& s : f.scan.visible) {
            const std::string where = f.path.toStdString() + ":" + std::to_string(s.line);
            if (!s.translated) {
                EXPECT_TRUE(listed(f.path, s.text))
                    << where << ": " << quoted(s.text)
                    << " is shown as written: mark it with qsTr, or add it to the as-written list with its reason";
                continue;
            }
            // The context is the file's base name, so renaming a document makes its entries in all
            // three catalogues miss.
            for (const char* code : {"en_US", "ja_JP", "zh_CN"})
                EXPECT_TRUE(inCatalogue[code].contains({f.context, s.text}))
                    << where << ": " << quoted(s.text) << " has no entry in context " << f.context.toStdString()
                    << " of lang_" << code << ".ts";
        }
    }
    // An entry that matches nothing hides the next text someone adds there.
    for (const AsWritten& e : asWritten)
        EXPECT_TRUE(e.used)
            << "as_written.txt:" << e.line << ": " << e.path.toStdString() << " | " << quoted(e.text)
            << " matches no shown text";
}

// Native classes whose tr() texts reach the screens, with the file that holds them.
const QMap<QString, QString> kNativeContexts = {
    {"TK46::AudioSampleSynchronizerAPI", "src/audio/AudioSampleSynchronizerAPI.cpp"},
};

// The texts of tr("…") calls in C++ source, adjacent literals joined.
QStringList nativeTrTexts(const QString& code) {
    // Captures one or more adjacent literals after the bracket, stepping over escaped quotes
    // inside them. The word boundary keeps names that merely end in tr from matching, and a call
    // on a variable has no literal to match.
    static const QRegularExpression call(QStringLiteral(R"re(\btr\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+))re"));
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QStringList texts;
    for (auto m = call.globalMatch(code); m.hasNext();) {
        QString text;
        // Takes the captured literals one by one and appends their contents: tr("a" "b") gives
        // "ab".
        for (auto l = literal.globalMatch(m.next().captured(1)); l.hasNext();)
            text += l.next().captured(1).replace(QStringLiteral("\\\""), QStringLiteral("\"")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        texts.append(text);
    }
    return texts;
}

TEST_F(ProgramTexts, EveryCatalogueMessageIsMarkedSomewhere) {
    QSet<Key> marked;
    for (const SourceFile& f : files) {
        for (const ScannedMessage& m : f.scan.marked)
            marked.insert({m.context, m.source});
    }
    const QDir root(QStringLiteral(TK_SOURCE_DIR));
    for (auto it = kNativeContexts.cbegin(); it != kNativeContexts.cend(); ++it) {
        QFile source(root.filePath(it.value()));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << it.value().toStdString();
        const QStringList texts = nativeTrTexts(QString::fromUtf8(source.readAll()));
        // Without this check, a file whose calls had moved elsewhere would contribute nothing and
        // say nothing about it.
        EXPECT_FALSE(texts.isEmpty()) << it.value().toStdString();
        for (const QString& text : texts) {
            // The context for native texts is the class name with its namespace, the key of the
            // map above.
            marked.insert({it.key(), text});
            for (const char* code : {"en_US", "ja_JP", "zh_CN"})
                EXPECT_TRUE(inCatalogue[code].contains({it.key(), text}))
                    << it.value().toStdString() << ": " << quoted(text) << " has no entry in lang_" << code << ".ts";
        }
    }
    // English alone is enough, since the catalogue tests require the same keys in every language.
    for (const Key& k : inCatalogue["en_US"]) {
        // No scanned document is expected to mark these contexts, so they are left out of the
        // search.
        if (kCatalogueOnlyContexts.contains(k.first))
            continue;
        EXPECT_TRUE(marked.contains(k)) << "context " << k.first.toStdString() << ": " << quoted(k.second)
                                        << " is in the catalogues but no document marks it for translation";
    }
}

}  // namespace
