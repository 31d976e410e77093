/*
 * Exercises reading and writing of the current scene on disk: the size cap, replacement, the copy
 * kept of unusable content, and what a failed save logs. Each test works in a temporary folder of
 * its own, puts bytes there directly, runs CurrentSceneFile on the path and then inspects the
 * folder's contents and file names. The outcome of read(), or a later markUnreadable(), has to
 * come before the first write(), since it decides whether that write keeps a copy.
 */
#include "app/CurrentSceneFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A file that cannot be opened gives a marker text, so a comparison can tell it from an empty
// file.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

std::vector<uint8_t> bytesOf(size_t n, uint8_t fill) {
    return std::vector<uint8_t>(n, fill);
}

// Collects what the application logs while it lives.
class LogCapture {
public:
    // Installing a handler returns the one in place before, which the destructor puts back; nested
    // captures must therefore end in reverse order.
    LogCapture() { previous = qInstallMessageHandler(&LogCapture::handler); }
    ~LogCapture() { qInstallMessageHandler(previous); }
    static QString text() { return lines().join('\n'); }

private:
    // The message handler is a plain function pointer without a context argument, so the lines sit
    // in a static list. That list is not cleared between captures.
    static QStringList& lines() {
        static QStringList all;
        return all;
    }
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message) { lines() << message; }
    QtMessageHandler previous;
};

// Hidden and special entries are listed too, so a leftover temporary with a dot name would show
// up. Folders are left out.
QStringList filesIn(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

}  // namespace

TEST(CurrentSceneFileTest, ReadsUpToTheCapAndRefusesLargerOrMissingFiles) {
    QTemporaryDir dir;
    CurrentSceneFile file(dir.filePath("current.scene"));
    // Starts filled, so that the check below proves a failed read empties the caller's vector.
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(file.read(bytes));
    EXPECT_TRUE(bytes.empty());

    // The cap is inclusive: kMaxBytes bytes are accepted and one more is refused with an empty
    // vector. A file of 0 bytes is a successful read.
    struct Case {
        size_t size;
        bool accepted;
    } const cases[] = {{0, true}, {5, true}, {CurrentSceneFile::kMaxBytes, true}, {CurrentSceneFile::kMaxBytes + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        put(file.path(), QByteArray(int(c.size), '\x5a'));
        EXPECT_EQ(file.read(bytes), c.accepted);
        EXPECT_EQ(bytes.size(), c.accepted ? c.size : 0u);
    }
}

TEST(CurrentSceneFileTest, WriteReplacesTheFileAndLeavesNoTemporaryBehind) {
    QTemporaryDir dir;
    CurrentSceneFile file(dir.filePath("current.scene"));
    // The old file is longer than the new one, 4000 bytes against 10, so a write that left the old
    // tail in place would be noticed.
    put(file.path(), QByteArray(4000, 'o'));
    ASSERT_TRUE(file.write(bytesOf(10, 'n')));
    EXPECT_EQ(contents(file.path()), QByteArray(10, 'n'));
    EXPECT_EQ(filesIn(dir), QStringList{"current.scene"});
}

// What could not be used is kept once, beside the original, before the first save replaces
// it; later saves only replace the scene.
TEST(CurrentSceneFileTest, AFileThatCouldNotBeUsedIsKeptOnceBeforeTheFirstSave) {
    struct Case {
        const char* name;
        QByteArray old;
        bool readable;  // read() succeeds, the recall is what fails
    } const cases[] = {
        {"not a scene", QByteArray("garbage"), true},
        {"too large", QByteArray(int(CurrentSceneFile::kMaxBytes) + 1, 'x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        CurrentSceneFile file(dir.filePath("current.scene"));
        put(file.path(), c.old);
        std::vector<uint8_t> bytes;
        EXPECT_EQ(file.read(bytes), c.readable);
        // The oversized file already fails in read(). The garbage reads well, so only the caller
        // can report that its content was of no use.
        if (c.readable)
            file.markUnreadable();
        ASSERT_TRUE(file.write(bytesOf(10, 'n')));
        // With a second save, a copy made again would hold the ten bytes of the first save instead
        // of the old content.
        ASSERT_TRUE(file.write(bytesOf(12, 'm')));
        EXPECT_EQ(contents(file.path()), QByteArray(12, 'm'));
        EXPECT_EQ(contents(file.path() + ".unreadable"), c.old);
        EXPECT_EQ(filesIn(dir), (QStringList{"current.scene", "current.scene.unreadable"}));
    }
}

// A good file is simply replaced; nothing is kept.
TEST(CurrentSceneFileTest, AGoodFileIsReplacedWithoutACopy) {
    QTemporaryDir dir;
    CurrentSceneFile file(dir.filePath("current.scene"));
    put(file.path(), QByteArray("scene"));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(file.read(bytes));
    ASSERT_TRUE(file.write(bytesOf(3, 'n')));
    EXPECT_EQ(filesIn(dir), QStringList{"current.scene"});
}

// Every failed save says where and why.
TEST(CurrentSceneFileTest, AFailedSaveIsLoggedWithThePathAndTheReason) {
    QTemporaryDir dir;
    LogCapture log;
    CurrentSceneFile missingFolder(dir.filePath("gone/current.scene"));
    EXPECT_FALSE(missingFolder.write(bytesOf(3, 1)));
    EXPECT_TRUE(log.text().contains(missingFolder.path())) << log.text().toStdString();
    EXPECT_TRUE(log.text().contains("No such file or directory")) << log.text().toStdString();

    // A folder at the path: refused and left alone.
    CurrentSceneFile folder(dir.filePath("taken"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    EXPECT_FALSE(folder.write(bytesOf(3, 1)));
    EXPECT_TRUE(log.text().contains("not a regular file")) << log.text().toStdString();
    EXPECT_TRUE(QFileInfo(folder.path()).isDir());
    // The folder "taken" is not counted here; an empty list means neither failed save left a file
    // behind.
    EXPECT_EQ(filesIn(dir), QStringList());
}
