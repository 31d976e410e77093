#include "app/CurrentSceneFile.h"

#include <QByteArray>
#include <QFile>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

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

}  // namespace

TEST(CurrentSceneFileTest, ReadsUpToTheCapAndRefusesLargerOrMissingFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath("current.scene");
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(CurrentSceneFile::read(path, bytes));
    EXPECT_TRUE(bytes.empty());

    struct Case {
        qint64 size;
        bool accepted;
    } const cases[] = {{0, true}, {5, true}, {CurrentSceneFile::kMaxBytes, true}, {CurrentSceneFile::kMaxBytes + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        put(path, QByteArray(int(c.size), '\x5a'));
        EXPECT_EQ(CurrentSceneFile::read(path, bytes), c.accepted);
        EXPECT_EQ(bytes.size(), c.accepted ? size_t(c.size) : 0u);
    }
}

TEST(CurrentSceneFileTest, WriteReplacesTheFileAndLeavesNoTemporaryBehind) {
    QTemporaryDir dir;
    const QString path = dir.filePath("current.scene");
    put(path, QByteArray(4000, 'o'));
    ASSERT_TRUE(CurrentSceneFile::write(path, bytesOf(10, 'n')));
    EXPECT_EQ(contents(path), QByteArray(10, 'n'));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"current.scene"});
}

// A disk that fills part-way through the write: the old scene must survive and the failure
// must be reported.
TEST(CurrentSceneFileTest, AWriteThatFailsPartWayKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("current.scene");
    const QByteArray old(100, 'o');
    put(path, old);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = CurrentSceneFile::write(path, bytesOf(64 * 1024, 'n'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(contents(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"current.scene"});
}

TEST(CurrentSceneFileTest, WriteIntoAMissingFolderFails) {
    QTemporaryDir dir;
    EXPECT_FALSE(CurrentSceneFile::write(dir.filePath("gone/current.scene"), bytesOf(3, 1)));
}
