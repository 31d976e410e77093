/*
 * Exercises file saving that replaces a file as a whole, reading with a size cap, cleanup of
 * leftover temporaries and setting a file aside under a free name. Each test works in its own
 * temporary directory. Most end by asking the cleanup call how many leftovers it removed, where 0
 * proves that the save left none behind.
 */
#include "platform/fs/SafeSave.h"
#include "platform_ext/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Reads independently of the code under test. It follows links and gives an empty string for a
// file that cannot be opened.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SafeSave, WritesReplacesAndReadsBackKeepingPermissions) {
    TempDir dir;
    const std::string path = dir / "a.bin";
    ASSERT_TRUE(SafeSave::writeFile(path, std::vector<uint8_t>{1, 2, 3}));
    // Sets a recognisable mode between the two saves, so the check below shows that the
    // replacement takes over the old file's permissions.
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

TEST(SafeSave, ReadRefusesLinksFifosFoldersDevicesAndOversizedFiles) {
    TempDir dir;
    const std::string target = dir / "target", link = dir / "link", fifo = dir / "fifo", null = dir / "null";
    ASSERT_TRUE(SafeSave::writeFile(target, std::vector<uint8_t>(10, 7)));
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case { std::string path; size_t cap; int code; };
    // Each refusal has its own code. The link fails although its target is readable, and 10 bytes
    // fail against a cap of 9.
    std::vector<Case> cases{{link, 100, ELOOP}, {fifo, 100, EINVAL}, {dir.path(), 100, EINVAL},
                            {target, 9, EFBIG}, {dir / "missing", 100, ENOENT}};
    // A device that reads as endless zeros: refused without being opened (needs root to make).
    if (::mknod(null.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        cases.push_back({null, 100, EINVAL});
    // Starts non-empty so that the first failure shows the output being cleared, not merely left
    // alone.
    std::vector<uint8_t> bytes{9};
    for (const Case& c : cases) {
        const SafeSave::Result r = SafeSave::readFile(c.path, bytes, c.cap);
        EXPECT_FALSE(r) << c.path;
        EXPECT_EQ(r.errorCode, c.code) << c.path;
        EXPECT_TRUE(bytes.empty());
    }
    // The cap is inclusive: 10 bytes pass with a cap of 10.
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
        // The message must name the path, so that a user can tell which save failed.
        EXPECT_NE(r.message.find(path), std::string::npos) << r.message;
    }
    EXPECT_EQ(slurp(target), std::string("\x01", 1));
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and could not show whether the link had
    // been replaced by a regular file.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(SafeSave::removeStaleTemporaries(dir.path()), 0);
}

TEST(SafeSave, CancelOrDestructionKeepsTheOldFileAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir / "a";
    ASSERT_TRUE(SafeSave::writeFile(path, std::vector<uint8_t>{1}));
    {
        // Leaves scope after a successful write but with nothing completing the save, so the
        // destructor has to drop the new data and its temporary.
        SafeSave::SafeSaveFile file;
        ASSERT_TRUE(file.open(path));
        ASSERT_TRUE(file.write("xyz", 3));
    }
    EXPECT_EQ(slurp(path), std::string("\x01", 1));
    EXPECT_EQ(SafeSave::removeStaleTemporaries(dir.path()), 0);
}

TEST(SafeSave, StaleTemporariesOfOursAreRemovedAndNothingElse) {
    TempDir dir;
    // A leftover ends in ".tksave-" and exactly six letters or digits. Seven characters or a dot
    // among them disqualify a name, and with two markers the last one decides.
    for (const char* name : {"current.scene.tksave-Ab12Cd", "x.tksave-zzzzzz", "a.tksave-b.tksave-0A1b2C",
                             "keep.tksave-toolong", "keep.tksave-ab.cde", "keep.scene"})
        std::ofstream(dir / name) << "x";
    EXPECT_EQ(SafeSave::removeStaleTemporaries(dir.path()), 3);
    for (const char* name : {"keep.tksave-toolong", "keep.tksave-ab.cde", "keep.scene"})
        EXPECT_TRUE(std::ifstream(dir / name).good()) << name;
}

// A name at the file-name limit still saves: the temporary's name is shortened, not the file's.
TEST(SafeSave, SavesAFileWhoseNameIsAtTheLimit) {
    TempDir dir;
    // 255 bytes is the Linux limit for one name, so appending any suffix to it would make creating
    // the temporary fail.
    const std::string path = dir / std::string(255, 'n');
    ASSERT_TRUE(SafeSave::writeFile(path, std::vector<uint8_t>{1, 2}));
    ASSERT_TRUE(SafeSave::writeFile(path, std::vector<uint8_t>{3}));
    EXPECT_EQ(slurp(path), std::string("\x03", 1));
    EXPECT_EQ(SafeSave::removeStaleTemporaries(dir.path()), 0);
}

TEST(SafeSave, KeepAsideKeepsTheFileOnceUnderAFreeName) {
    TempDir dir;
    const std::string path = dir / "s";
    ASSERT_TRUE(SafeSave::writeFile(path, std::vector<uint8_t>{1}));
    // Occupies the first choice of name, which must be skipped and not overwritten; the kept file
    // becomes "s.bad-2".
    std::ofstream(dir / "s.bad") << "someone else's";

    std::string kept;
    ASSERT_TRUE(SafeSave::keepAside(path, ".bad", &kept));
    EXPECT_EQ(kept, dir / "s.bad-2");
    // Asked again for the same file (a save in between failed): no second copy.
    ASSERT_TRUE(SafeSave::keepAside(path, ".bad", &kept));
    EXPECT_EQ(kept, dir / "s.bad-2");
    EXPECT_FALSE(std::ifstream(dir / "s.bad-3").good());

    // Saving again must leave the kept file with its old byte, so the two names may not share
    // content that a save changes in place.
    ASSERT_TRUE(SafeSave::writeFile(path, std::vector<uint8_t>{2}));
    EXPECT_EQ(slurp(dir / "s.bad-2"), std::string("\x01", 1));
    EXPECT_EQ(slurp(dir / "s.bad"), "someone else's");
    EXPECT_EQ(slurp(path), std::string("\x02", 1));

    // A missing file and a directory are both refused.
    EXPECT_FALSE(SafeSave::keepAside(dir / "missing", ".bad"));
    EXPECT_FALSE(SafeSave::keepAside(dir.path(), ".bad"));
}

}  // namespace
