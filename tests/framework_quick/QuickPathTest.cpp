/*
 * Tests path objects against real files in a temporary directory, plus resource paths and URLs
 * that need no disk access. Methods that yield another path return a new heap object, which the
 * helpers take over and delete because no script engine is there to collect it. The cases run from
 * splitting and joining names, through creating, listing, moving and removing entries, to decoding
 * text.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <memory>

#include "framework/quicktoolkit/QuickPath.h"
#include "framework/quicktoolkit/QuickPathProvider.h"

using QuickToolkit::QuickPath;
using QuickToolkit::QuickPathProvider;

namespace {

// Paths made by the toolkit are handed to a script engine; here the test owns them.
std::unique_ptr<QuickPath> own(QuickPath* path) {
    return std::unique_ptr<QuickPath>(path);
}

// Returns void because the ASSERT macros need it. A failed assertion leaves this helper but not
// the calling test, which then goes on without the file. The QFile destructor closes the file, so
// the bytes are written before the caller reads them.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Consumes the list: the objects are deleted once their names are taken, so the pointers must not
// be used afterwards. The static cast relies on the list holding QuickPath objects.
QStringList names(const QList<QObject*>& paths) {
    QStringList result;
    for (QObject* object : paths) {
        result.append(static_cast<QuickPath*>(object)->name());
        delete object;
    }
    return result;
}

// GoogleTest builds a new fixture for each test, so each gets its own temporary directory, which
// is removed with the fixture.
class QuickPathTest : public ::testing::Test {
protected:
    QString at(const QString& relative) const { return dir.filePath(relative); }

    QTemporaryDir dir;
    QuickPathProvider provider;
};

}  // namespace

TEST_F(QuickPathTest, NameParts) {
    const QuickPath path(at("archive.tar.gz"));
    EXPECT_EQ(path.name(), "archive.tar.gz");
    EXPECT_EQ(path.suffixes().toStringList(), (QStringList{"tar", "gz"}));
    // The stem ends at the first dot and the suffix starts after the last, so joining the two does
    // not give back "archive.tar.gz".
    EXPECT_EQ(path.stem(), "archive");
    EXPECT_EQ(path.suffix(), "gz");
    EXPECT_EQ(own(path.parentPath())->filePath(), dir.path());

    // Empty parts between dots are kept.
    EXPECT_EQ(QuickPath("/x/a..b").suffixes().toStringList(), (QStringList{"", "b"}));
}

TEST_F(QuickPathTest, UrlsAndJoining) {
    EXPECT_EQ(own(provider.fromPath(":/QuickToolkit/qmldir"))->url(), QUrl("qrc:/QuickToolkit/qmldir"));
    EXPECT_EQ(QuickPath("/tmp/a b").url(), QUrl::fromLocalFile("/tmp/a b"));

    EXPECT_EQ(own(provider.fromUrl(QUrl("file:///tmp/x.wav")))->filePath(), "/tmp/x.wav");
    EXPECT_EQ(own(provider.fromUrl(QUrl("qrc:/QuickToolkit/qmldir")))->filePath(), ":/QuickToolkit/qmldir");
    // A URL that is neither a file nor a resource gives an object with an empty path, not a null
    // pointer.
    EXPECT_EQ(own(provider.fromUrl(QUrl("http://example.org/x.wav")))->filePath(), "");

    // Joining also normalises: "/x/a/../b" becomes "/x/b", and below the "./" and the doubled
    // slashes disappear.
    EXPECT_EQ(own(QuickPath("/x").joinpath({"a", "..", "b"}))->filePath(), "/x/b");
    EXPECT_EQ(own(QuickPath("/x/").joinpath({"./c//", "d"}))->filePath(), "/x/c/d");
}

TEST_F(QuickPathTest, DirectoryAndFileOperationsOnRealFiles) {
    const QuickPath nested(at("one/two"));
    // Neither "one" nor "two" exists yet, so mkdir() has to create missing parents as well.
    EXPECT_TRUE(nested.mkdir());
    EXPECT_TRUE(nested.isDir());
    EXPECT_TRUE(nested.exists());

    writeBytes(at("one/two/b.wav"), "b");
    writeBytes(at("one/two/A.WAV"), "a");
    writeBytes(at("one/two/c.txt"), "c");
    // The order is by name, not by creation: b.wav was written first, yet A.WAV leads. Two
    // patterns together list a file once.
    EXPECT_EQ(names(nested.glob({"*.wav", "*.WAV"})), (QStringList{"A.WAV", "b.wav"}));
    EXPECT_EQ(names(nested.glob({"*"})), (QStringList{"A.WAV", "b.wav", "c.txt"}));
    EXPECT_TRUE(nested.glob({"*.mp3"}).isEmpty());
    EXPECT_TRUE(QuickPath(at("missing")).glob({"*"}).isEmpty());

    // A directory with files is not removed.
    EXPECT_FALSE(nested.rmdir());

    const QuickPath file(at("one/two/c.txt"));
    const QuickPath moved(at("one/c.txt"));
    // The cast is needed because rename() takes a non-const pointer. Both objects keep their
    // paths: file still names the old place, so it no longer exists, while moved names the new
    // one.
    EXPECT_TRUE(file.rename(const_cast<QuickPath*>(&moved)));
    EXPECT_FALSE(file.exists());
    EXPECT_TRUE(moved.isFile());
    EXPECT_DOUBLE_EQ(moved.size(), 1.0);
    EXPECT_FALSE(file.rename(nullptr));

    // unlink removes files only.
    EXPECT_FALSE(nested.unlink());
    EXPECT_TRUE(QuickPath(at("one/two/b.wav")).unlink());
    EXPECT_TRUE(QuickPath(at("one/two/A.WAV")).unlink());
    // Unlinking a file that is already gone reports failure.
    EXPECT_FALSE(QuickPath(at("one/two/A.WAV")).unlink());
    // Succeeds now because c.txt was moved out and both sound files were deleted, which leaves the
    // directory empty.
    EXPECT_TRUE(nested.rmdir());
    EXPECT_FALSE(nested.exists());
    EXPECT_TRUE(moved.isFile());
}

TEST_F(QuickPathTest, RelativePathsResolveAgainstTheCurrentDirectoryForEveryOperation) {
    // The current directory belongs to the whole process, so it must be restored for later tests.
    // Results are stored first and checked after the restore, with no assertion between that could
    // leave early.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QuickPath relative("made/here");
    const bool made = relative.mkdir();
    const bool seen = relative.exists();
    const QString resolved = own(relative.resolve())->filePath();
    QDir::setCurrent(previous);

    EXPECT_TRUE(made);
    EXPECT_TRUE(seen);
    EXPECT_EQ(resolved, at("made/here"));
    EXPECT_TRUE(QFileInfo(at("made/here")).isDir());
    // Guards against a relative path being taken from the root of the file system.
    EXPECT_FALSE(QFileInfo::exists("/made"));
}

TEST_F(QuickPathTest, ReadTextDecodesWithTheNamedEncoding) {
    const QString text = QString::fromUtf8("音声ファイル\n");
    writeBytes(at("utf8.txt"), text.toUtf8());
    QStringEncoder toShiftJis("Shift_JIS");
    ASSERT_TRUE(toShiftJis.isValid());
    const QByteArray sjis = toShiftJis.encode(text);
    // If both encodings gave the same bytes, reading the second file would not prove that the
    // encoding name is used.
    ASSERT_NE(sjis, text.toUtf8());
    writeBytes(at("sjis.txt"), sjis);

    EXPECT_EQ(QuickPath(at("utf8.txt")).readText(), text);
    EXPECT_EQ(QuickPath(at("sjis.txt")).readText("Shift_JIS"), text);
    // An unknown encoding gives an empty text instead of falling back to UTF-8. A missing file and
    // a directory read as empty too.
    EXPECT_EQ(QuickPath(at("utf8.txt")).readText("no-such-enc"), "");
    EXPECT_EQ(QuickPath(at("missing.txt")).readText(), "");
    EXPECT_EQ(QuickPath(dir.path()).readText(), "");
    EXPECT_EQ(QuickPath(":/QuickToolkit/qmldir").readText(), "module QuickToolkit\n");
}
