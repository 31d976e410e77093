#include "platform/fs/SafeSave.h"
#include "platform_ext/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SafeSave, WritesReplacesAndReadsBackKeepingPermissions) {
    TempDir dir;
    const std::string path = dir / "a.bin";
    ASSERT_TRUE(SafeSave::writeFile(path, std::vector<uint8_t>{1, 2, 3}));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(SafeSave::writeFile(path, std::vector<uint8_t>{4, 5}));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(SafeSave::readFile(path, bytes, 16));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{4, 5}));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(SafeSave::removeStaleTemporaries(dir.path()), 0);
}

TEST(SafeSave, ReadRefusesLinksFifosFoldersAndOversizedFiles) {
    TempDir dir;
    const std::string target = dir / "target", link = dir / "link", fifo = dir / "fifo";
    ASSERT_TRUE(SafeSave::writeFile(target, std::vector<uint8_t>(10, 7)));
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<uint8_t> bytes{9};
    struct Case { std::string path; size_t cap; int code; };
    for (const Case& c : {Case{link, 100, ELOOP}, Case{fifo, 100, EINVAL}, Case{dir.path(), 100, EINVAL},
                          Case{target, 9, EFBIG}, Case{dir / "missing", 100, ENOENT}}) {
        const SafeSave::Result r = SafeSave::readFile(c.path, bytes, c.cap);
        EXPECT_FALSE(r) << c.path;
        EXPECT_EQ(r.errorCode, c.code) << c.path;
        EXPECT_TRUE(bytes.empty());
    }
    EXPECT_TRUE(SafeSave::readFile(target, bytes, 10));
    EXPECT_EQ(bytes.size(), 10u);
}

TEST(SafeSave, NeverWritesThroughALinkOrOntoANonRegularFile) {
    TempDir dir;
    const std::string target = dir / "target", link = dir / "link", fifo = dir / "fifo";
    ASSERT_TRUE(SafeSave::writeFile(target, std::vector<uint8_t>{1}));
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {link, fifo, dir.path()}) {
        const SafeSave::Result r = SafeSave::writeFile(path, std::vector<uint8_t>{2, 2});
        EXPECT_FALSE(r) << path;
        EXPECT_NE(r.message.find(path), std::string::npos) << r.message;
    }
    EXPECT_EQ(slurp(target), std::string("\x01", 1));
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(SafeSave::removeStaleTemporaries(dir.path()), 0);
}

TEST(SafeSave, CancelOrDestructionKeepsTheOldFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir / "a";
    ASSERT_TRUE(SafeSave::writeFile(path, std::vector<uint8_t>{1}));
    {
        SafeSave::SafeSaveFile file;
        ASSERT_TRUE(file.open(path));
        ASSERT_TRUE(file.write("xyz", 3));
    }
    EXPECT_EQ(slurp(path), std::string("\x01", 1));
    EXPECT_EQ(SafeSave::removeStaleTemporaries(dir.path()), 0);
}

TEST(SafeSave, StaleTemporariesOfOursAreRemovedAndNothingElse) {
    TempDir dir;
    for (const char* name : {"current.scene.tksave-Ab12Cd", "x.tksave-zzzzzz", "keep.tksave-toolong", "keep.scene"})
        std::ofstream(dir / name) << "x";
    EXPECT_EQ(SafeSave::removeStaleTemporaries(dir.path()), 2);
    EXPECT_TRUE(std::ifstream(dir / "keep.tksave-toolong").good());
    EXPECT_TRUE(std::ifstream(dir / "keep.scene").good());
}

}  // namespace
