/*
 * Exercises the fsw file layer against real files in temporary directories. The tests prepare
 * state with streams and POSIX calls, act through fsw functions, then look at the result again
 * from outside the layer, so a wrong effect shows even when the returned code is right. Time zone
 * and hook table are process-wide state, so the tests that change them put them back at the end.
 */
#include "platform/fs/fsw_api.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform_ext/TempDir.h"

namespace {

void writeFile(const std::string& path, const std::string& content)
{
    // The temporary stream is destroyed at the end of this statement, so the content is flushed
    // and the file closed before the caller goes on.
    std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Uses lstat so that a symlink counts as existing by itself, even when its target is missing. The
// removal tests depend on this to notice a leftover link.
bool exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

mode_t modeOf(const std::string& path)
{
    struct stat st;
    stat(path.c_str(), &st);
    // The mask drops the file type and keeps the permission, set-id and sticky bits.
    return st.st_mode & 07777;
}

}  // namespace

TEST(FswTest, ReadReportsEndOfFileWithTheCountRead)
{
    TempDir dir;
    writeFile(dir / "four", "abcd");
    FSW_HANDLE h = FSW_INVALID_HANDLE;
    ASSERT_EQ(fsw_open(&h, (dir / "four").c_str(), FSW_ACCESS_READ | FSW_ACCESS_EXISTING, nullptr), FSW_OK);

    struct Step {
        uint32_t size;
        uint32_t result;
        uint32_t count;
    };
    // The steps share one handle and run in order. Asking for 10 bytes of a 4-byte file gives end
    // of file together with 4 bytes; the next read gives 0. A request for 0 bytes succeeds even at
    // the end.
    const Step steps[] = {{0, FSW_OK, 0}, {10, FSW_EOF, 4}, {10, FSW_EOF, 0}, {0, FSW_OK, 0}};
    char buf[16];
    for (const Step& s : steps) {
        // Starts at a value no step expects, so a count that is not stored is noticed.
        uint32_t n = 99;
        EXPECT_EQ(fsw_read(buf, &n, s.size, &h), s.result) << s.size;
        EXPECT_EQ(n, s.count);
    }
    EXPECT_EQ(std::string(buf, 4), "abcd");
    EXPECT_EQ(fsw_close(&h), FSW_OK);
}

TEST(FswTest, OpenModesFromAccessBits)
{
    TempDir dir;
    writeFile(dir / "old", "0123456789");
    struct Case {
        const char* name;
        uint32_t access;
        uint32_t result;
        const char* contentAfterWrite;  // null: nothing written
    };
    // The rows run in order on the same file. "0123456789" is overwritten at the front to
    // "XY23456789", then appended to, then cut to "XY" by the create bit without append.
    // Reordering the rows changes the expected contents.
    const Case cases[] = {
        {"missing", FSW_ACCESS_READ, FSW_E_NOT_FOUND, nullptr},
        {"missing", FSW_ACCESS_READ | FSW_ACCESS_WRITE | FSW_ACCESS_EXISTING, FSW_E_NOT_FOUND, nullptr},
        {"old", 0, FSW_E_INVALID, nullptr},
        {"old", FSW_ACCESS_WRITE, FSW_E_INVALID, nullptr},
        {"old", FSW_ACCESS_READ | FSW_ACCESS_WRITE, FSW_E_INVALID, nullptr},
        {"old", FSW_ACCESS_READ | FSW_ACCESS_WRITE | FSW_ACCESS_EXISTING, FSW_OK, "XY23456789"},
        {"old", FSW_ACCESS_READ | FSW_ACCESS_WRITE | FSW_ACCESS_APPEND, FSW_OK, "XY23456789XY"},
        {"old", FSW_ACCESS_READ | FSW_ACCESS_WRITE | FSW_ACCESS_CREATE, FSW_OK, "XY"},
        {"new", FSW_ACCESS_WRITE | FSW_ACCESS_CREATE | FSW_ACCESS_APPEND, FSW_OK, "XY"},
    };
    for (const Case& c : cases) {
        // Any value but the invalid handle will do; a failed open has to overwrite it.
        FSW_HANDLE h = 1234;
        uint32_t r = fsw_open(&h, (dir / c.name).c_str(), c.access, nullptr);
        EXPECT_EQ(r, c.result) << c.name << " " << c.access;
        if (r != FSW_OK) {
            EXPECT_EQ(h, FSW_INVALID_HANDLE);
            EXPECT_EQ(fsw_close(&h), FSW_E_INVALID);
            continue;
        }
        uint32_t n = 0;
        EXPECT_EQ(fsw_write("XY", &n, 2, &h), FSW_OK);
        EXPECT_EQ(n, 2u);
        EXPECT_EQ(fsw_close(&h), FSW_OK);
        // Read only after the close, so nothing depends on data still held by the open handle.
        EXPECT_EQ(readFile(dir / c.name), c.contentAfterWrite) << c.access;
    }
}

TEST(FswTest, SeekTellAndArgumentChecks)
{
    TempDir dir;
    writeFile(dir / "f", "0123456789");
    FSW_HANDLE h = FSW_INVALID_HANDLE;
    ASSERT_EQ(fsw_open(&h, (dir / "f").c_str(), FSW_ACCESS_READ, nullptr), FSW_OK);
    uint32_t pos = 0;
    // Origin 2 counts from the end: 10 - 3 = 7.
    EXPECT_EQ(fsw_seek(-3, 2, &h), FSW_OK);
    EXPECT_EQ(fsw_tell(&pos, &h), FSW_OK);
    EXPECT_EQ(pos, 7u);
    EXPECT_EQ(fsw_seek(0, 3, &h), FSW_E_INVALID);
    // Origin 0 is the start, so this would land before the file and is refused.
    EXPECT_EQ(fsw_seek(-20, 0, &h), FSW_E_INVALID);
    EXPECT_EQ(fsw_tell(nullptr, &h), FSW_E_INVALID);
    EXPECT_EQ(fsw_close(&h), FSW_OK);

    FSW_HANDLE none = FSW_INVALID_HANDLE;
    EXPECT_EQ(fsw_read(&pos, &pos, 1, &none), FSW_E_INVALID);
    EXPECT_EQ(fsw_format(0, nullptr, nullptr), FSW_E_OTHER);
    EXPECT_EQ(fsw_setSemId(3), FSW_E_NOT_SUPPORTED);
    EXPECT_EQ(fsw_sync(), FSW_OK);
    uint32_t size = 0;
    EXPECT_EQ(fsw_getSize(&size, (dir / "f").c_str()), FSW_OK);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(fsw_getSize(&size, (dir / "nope").c_str()), FSW_E_NOT_FOUND);
}

TEST(FswTest, MakeDirMakesEveryMissingLevel)
{
    TempDir dir;
    // One level exists beforehand, so the call below has to accept it and add the other two.
    ASSERT_EQ(mkdir((dir / "a").c_str(), 0700), 0);
    EXPECT_EQ(fsw_makeDir((dir / "a/b/c").c_str()), FSW_OK);
    EXPECT_TRUE(exists(dir / "a/b/c"));
    // Making a directory that is already there succeeds, unlike the cases below where a plain file
    // stands in the way as last or middle level.
    EXPECT_EQ(fsw_makeDir((dir / "a/b/c").c_str()), FSW_OK);
    writeFile(dir / "file", "x");
    EXPECT_EQ(fsw_makeDir((dir / "file").c_str()), FSW_E_DIR_OP);
    EXPECT_EQ(fsw_makeDir((dir / "file/sub").c_str()), FSW_E_DIR_OP);
}

TEST(FswTest, MakeDirRefusesPathsOf1024BytesOrMore)
{
    TempDir dir;
    for (size_t length : {1023u, 1024u, 1025u}) {
        // Levels of at most 200 characters below a per-length folder, padded to the length.
        std::string base = dir / std::to_string(length);
        std::string path = base;
        while (path.size() < length) {
            // One character of the remaining length goes to the slash.
            size_t room = length - path.size() - 1;
            path += "/" + std::string(room > 200 ? 200 : room, 'd');
            // When only one character was missing, the loop has added a bare slash. Turning it
            // into a letter lengthens the previous name instead, so the path keeps its exact
            // length and does not end in an empty level.
            if (path.back() == '/') {
                path.back() = 'e';
            }
        }
        ASSERT_EQ(path.size(), length);
        uint32_t r = fsw_makeDir(path.c_str());
        if (length < 1024) {
            EXPECT_EQ(r, FSW_OK);
            EXPECT_TRUE(exists(path));
        } else {
            EXPECT_EQ(r, FSW_E_DIR_OP) << length;
            // The base folder is the first level the call would have made, so its absence shows
            // the length is checked before anything is created.
            EXPECT_FALSE(exists(base)) << "nothing is made for a refused path";
        }
    }
}

TEST(FswTest, AttributesFromAndToModes)
{
    TempDir dir;
    ASSERT_EQ(mkdir((dir / "d").c_str(), 0755), 0);
    // mkdir's mode is reduced by the umask, so chmod sets the exact bits the attribute value below
    // is compared with.
    chmod((dir / "d").c_str(), 0755);
    writeFile(dir / "f", "x");
    chmod((dir / "f").c_str(), 0444);
    uint32_t attr = 1;
    EXPECT_EQ(fsw_getAttribute(&attr, (dir / "d").c_str()), FSW_OK);
    // The octal digits of the mode appear as hex digits from bit 16 up: 0755 becomes 0x7550000,
    // and 0444 below becomes 0x4440000.
    EXPECT_EQ(attr, 0x80u | 0x40u | 0x7550000u);
    EXPECT_EQ(fsw_getAttribute(&attr, (dir / "f").c_str()), FSW_OK);
    EXPECT_EQ(attr, 0x1u | 0x2u | 0x10000000u | 0x40000000u | 0x4440000u);
    EXPECT_EQ(fsw_getAttribute(&attr, (dir / "none").c_str()), FSW_E_NOT_FOUND);
    // A failed query also clears the output, so the previous file's attributes do not linger.
    EXPECT_EQ(attr, 0u);

    struct Case {
        uint32_t attribute;
        mode_t mode;
    };
    // Without owner, group or others bits a default mode applies, such as 0644 or 0755. With them
    // the mode is built from the bits, and the general flags then adjust it: read-only strips
    // write, a missing executable flag strips execute. In the 0733 row, owner read gives 0400,
    // execute for everyone adds 0111 and write for everyone adds 0222.
    const Case cases[] = {
        {FSW_ATTR_READONLY | FSW_ATTR_EXECUTABLE, 0555},
        {FSW_ATTR_HIDDEN, 0644},
        {FSW_ATTR_READONLY, 0444},
        {FSW_ATTR_DIRECTORY, 0755},
        {FSW_ATTR_OWNER_R | FSW_ATTR_OWNER_W | FSW_ATTR_GROUP_R, 0640},
        {FSW_ATTR_OWNER_R | FSW_ATTR_OWNER_X | FSW_ATTR_OTHERS_X, 0400},  // no 0x40: execute cleared
        {FSW_ATTR_OWNER_R | FSW_ATTR_EXECUTABLE | FSW_ATTR_NOBODY_X | FSW_ATTR_NOBODY_W, 0733},
        {FSW_ATTR_OWNER_R | FSW_ATTR_OWNER_W | FSW_ATTR_READONLY | FSW_ATTR_NOBODY_W, 0400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fsw_setAttribute(c.attribute, (dir / "f").c_str()), FSW_OK);
        EXPECT_EQ(modeOf(dir / "f"), c.mode) << std::hex << c.attribute;
    }
    // Round trip: what is read back sets the same mode again.
    for (mode_t mode : {0640, 0755, 0511, 0600}) {
        chmod((dir / "f").c_str(), mode);
        ASSERT_EQ(fsw_getAttribute(&attr, (dir / "f").c_str()), FSW_OK);
        // Clearing the mode first makes sure the match below comes from fsw_setAttribute and not
        // from the earlier chmod.
        chmod((dir / "f").c_str(), 0);
        EXPECT_EQ(fsw_setAttribute(attr, (dir / "f").c_str()), FSW_OK);
        EXPECT_EQ(modeOf(dir / "f"), mode);
    }
}

TEST(FswTest, RemoveDirWithoutContentsOnlyTakesEmptyDirectories)
{
    TempDir dir;
    fsw_makeDir((dir / "full").c_str());
    writeFile(dir / "full/keep", "x");
    fsw_makeDir((dir / "empty").c_str());
    // The second argument 0 asks for removal of an empty directory only. A refusal must leave the
    // contents alone, which the next line checks.
    EXPECT_EQ(fsw_removeDir((dir / "full").c_str(), 0), FSW_E_NOT_EMPTY);
    EXPECT_TRUE(exists(dir / "full/keep"));
    EXPECT_EQ(fsw_removeDir((dir / "empty").c_str(), 0), FSW_OK);
    EXPECT_FALSE(exists(dir / "empty"));
    EXPECT_EQ(fsw_removeDir((dir / "missing").c_str(), 1), FSW_E_NOT_FOUND);
}

TEST(FswTest, RemoveDirNeverDeletesThroughASymlink)
{
    TempDir dir;
    // A second temporary directory holds the link targets, so deletions that follow a link would
    // hit files outside the removed tree.
    TempDir outside;
    fsw_makeDir((outside / "sub").c_str());
    writeFile(outside / "precious", "keep me");
    writeFile(outside / "sub/deeper", "keep me too");

    fsw_makeDir((dir / "tree/a/b").c_str());
    writeFile(dir / "tree/a/b/file", "x");
    writeFile(dir / "tree/top", "y");
    // Three kinds of link are planted: to a directory below the top level, to a file, and to
    // nothing. The dangling one must not stop the removal, as the tree has to be gone afterwards.
    ASSERT_EQ(symlink(outside.path().c_str(), (dir / "tree/a/link").c_str()), 0);
    ASSERT_EQ(symlink((outside / "precious").c_str(), (dir / "tree/filelink").c_str()), 0);
    ASSERT_EQ(symlink("dangling-target", (dir / "tree/dangling").c_str()), 0);

    EXPECT_EQ(fsw_removeDir((dir / "tree").c_str(), 1), FSW_OK);
    EXPECT_FALSE(exists(dir / "tree"));
    EXPECT_EQ(readFile(outside / "precious"), "keep me");
    EXPECT_EQ(readFile(outside / "sub/deeper"), "keep me too");

    // A link named as the tree itself is removed as a link; its target stays whole.
    ASSERT_EQ(symlink(outside.path().c_str(), (dir / "toplink").c_str()), 0);
    EXPECT_EQ(fsw_removeDir((dir / "toplink").c_str(), 1), FSW_OK);
    EXPECT_FALSE(exists(dir / "toplink"));
    EXPECT_EQ(readFile(outside / "sub/deeper"), "keep me too");
}

TEST(FswTest, CopyDirCopiesLinksAsLinksAndRefusesItsOwnInside)
{
    TempDir dir;
    fsw_makeDir((dir / "src/sub").c_str());
    writeFile(dir / "src/one", std::string(700, 'q'));
    writeFile(dir / "src/sub/two", "two");
    // A link to an ancestor would make a following copy endless.
    ASSERT_EQ(symlink("..", (dir / "src/sub/up").c_str()), 0);

    EXPECT_EQ(fsw_copyDir((dir / "src").c_str(), (dir / "dst").c_str()), FSW_OK);
    EXPECT_EQ(readFile(dir / "dst/one"), std::string(700, 'q'));
    EXPECT_EQ(readFile(dir / "dst/sub/two"), "two");
    char target[16] = {};
    // readlink returns the length without adding a terminator. The zero-filled array, with its
    // last byte held back, supplies one for the string comparison.
    ASSERT_EQ(readlink((dir / "dst/sub/up").c_str(), target, sizeof target - 1), 2);
    EXPECT_STREQ(target, "..");

    // Comparing path text is not enough here. "src/./sub/../x" resolves to src/x, and
    // "src/sub/up/y" passes through the link to ".." and lands in src as well.
    for (const char* inside : {"src", "src/", "src/sub/new", "src/./sub/../x", "src/sub/up/y"}) {
        EXPECT_EQ(fsw_copyDir((dir / "src").c_str(), (dir / inside).c_str()), FSW_E_DIR_OP) << inside;
    }
    // The refusal has to come before the destination is created.
    EXPECT_FALSE(exists(dir / "src/sub/new"));
    EXPECT_FALSE(exists(dir / "src/x"));
    EXPECT_EQ(fsw_copyDir((dir / "missing").c_str(), (dir / "dst2").c_str()), FSW_E_NOT_FOUND);
}

TEST(FswTest, CopyReportsATruncatedDestination)
{
    TempDir dir;
    writeFile(dir / "src", std::string(1000, 'z'));
    EXPECT_EQ(fsw_copy((dir / "src").c_str(), (dir / "dst").c_str()), FSW_OK);
    EXPECT_EQ(readFile(dir / "dst"), std::string(1000, 'z'));

    // Every write to /dev/full fails with "no space left"; the copy must not claim success.
    uint32_t r = fsw_copy((dir / "src").c_str(), "/dev/full");
    // Only the top bit is tested, so the exact error code stays open.
    EXPECT_NE(r & 0x80000000u, 0u);
    EXPECT_EQ(fsw_copy((dir / "missing").c_str(), (dir / "x").c_str()), FSW_E_NOT_FOUND);
    EXPECT_EQ(fsw_copy((dir / "src").c_str(), (dir / "nodir/x").c_str()), FSW_E_NOT_FOUND);
    // Copying a file onto itself would truncate it.
    EXPECT_EQ(fsw_copy((dir / "src").c_str(), (dir / "./src").c_str()), FSW_E_INVALID);
    // The same file was named as "./src" above, so the refusal must see through the different
    // spelling before opening the destination for writing.
    EXPECT_EQ(readFile(dir / "src"), std::string(1000, 'z'));
}

TEST(FswTest, TimeStampsAreSetAsLocalTimeAndReadAsUtc)
{
    const char* oldTz = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer from getenv. Later the pointer
    // is only compared with null, to tell an unset variable from an empty one.
    std::string saved = oldTz != nullptr ? oldTz : "";
    // Central European rules: UTC+1 in winter, UTC+2 from the last Sunday of March to the last
    // Sunday of October.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();

    TempDir dir;
    writeFile(dir / "f", "x");
    struct Case {
        FswDateTime local;
        FswDateTime utc;
    };
    // 14:00 in July is 12:00 UTC, while 13:30:05 in January is 12:30:05 UTC, so the offset has to
    // follow the date being set, not today's.
    const Case cases[] = {
        {{2024, 7, 1, 14, 0, 0}, {2024, 7, 1, 12, 0, 0}},
        {{2024, 1, 1, 13, 30, 5}, {2024, 1, 1, 12, 30, 5}},
        {{2024, 13, 1, 1, 0, 0}, {2025, 1, 1, 0, 0, 0}},  // month 13 rolls into the next year
    };
    for (const Case& c : cases) {
        ASSERT_EQ(fsw_setTimeStamp(&c.local, (dir / "f").c_str()), FSW_OK);
        FswDateTime got{};
        EXPECT_EQ(fsw_getTimeStamp(&got, (dir / "f").c_str()), FSW_OK);
        EXPECT_EQ(got.year, c.utc.year);
        EXPECT_EQ(got.month, c.utc.month);
        EXPECT_EQ(got.day, c.utc.day);
        EXPECT_EQ(got.hour, c.utc.hour);
        EXPECT_EQ(got.minute, c.utc.minute);
        EXPECT_EQ(got.second, c.utc.second);
    }
    const FswDateTime access{2023, 3, 4, 5, 6, 7};
    const FswDateTime modify{2022, 11, 12, 13, 14, 15};
    // A null pointer leaves out that time stamp, here and in the matching get.
    EXPECT_EQ(fsw_setDateTime(nullptr, &access, &modify, (dir / "f").c_str()), FSW_OK);
    FswDateTime a{};
    FswDateTime m{};
    EXPECT_EQ(fsw_getDateTime(nullptr, &a, &m, (dir / "f").c_str()), FSW_OK);
    // Both dates fall in winter time, one hour ahead of UTC: 5 becomes 4 and 13 becomes 12.
    EXPECT_EQ(a.hour, 4);
    EXPECT_EQ(m.hour, 12);
    EXPECT_EQ(m.year, 2022);

    // Hour 24 is rejected, although month 13 was carried into the next year above.
    const FswDateTime badHour{2024, 1, 1, 24, 0, 0};
    const FswDateTime badYear{1899, 1, 1, 0, 0, 0};
    EXPECT_EQ(fsw_setTimeStamp(&badHour, (dir / "f").c_str()), FSW_E_INVALID);
    EXPECT_EQ(fsw_setDateTime(nullptr, &badYear, nullptr, (dir / "f").c_str()), FSW_E_INVALID);
    EXPECT_EQ(fsw_getTimeStamp(&a, (dir / "none").c_str()), FSW_E_NOT_FOUND);

    if (oldTz != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    // The restored variable takes effect for the C library's zone data through this call.
    tzset();
}

TEST(FswTest, DirectoryListingsEndWithNotFound)
{
    TempDir dir;
    writeFile(dir / "only", "x");
    FSW_DIR_HANDLE d = nullptr;
    ASSERT_EQ(fsw_openDir(&d, dir.path().c_str()), FSW_OK);
    uint32_t size = 0;
    EXPECT_EQ(fsw_readDirSize(d, &size), FSW_OK);
    // Matches the size of the name buffer used below.
    EXPECT_EQ(size, 256u);
    // The order of entries is not fixed, and a multiset also exposes a name delivered twice.
    std::multiset<std::string> names;
    char name[256];
    uint32_t r;
    while ((r = fsw_readDir(d, name, sizeof name, nullptr)) == FSW_OK) {
        names.insert(name);
    }
    EXPECT_EQ(r, FSW_E_NOT_FOUND);
    // The final call empties the buffer, so the last name is not mistaken for another entry.
    EXPECT_STREQ(name, "");
    EXPECT_EQ(names, (std::multiset<std::string>{".", "..", "only"}));
    EXPECT_EQ(fsw_readDir(d, name, 0, nullptr), FSW_E_INVALID);
    EXPECT_EQ(fsw_closeDir(d), FSW_OK);
    EXPECT_EQ(fsw_openDir(&d, (dir / "none").c_str()), FSW_E_NOT_FOUND);
    // A failed open resets the handle, which until here still held the closed one.
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(fsw_readDirSize(nullptr, &size), FSW_E_WRONG_KIND);

    FSW_FIND_HANDLE s = nullptr;
    char cut[3];
    std::multiset<std::string> found;
    ASSERT_EQ(fsw_findFirst(&s, cut, sizeof cut, dir.path().c_str()), FSW_OK);
    // fsw_findFirst already delivers an entry, so it is stored before the next one is fetched.
    do {
        found.insert(cut);
    } while (fsw_findNext(&s, cut, sizeof cut) == FSW_OK);
    // Three bytes hold two characters and the terminator, so "only" arrives as "on" and still
    // counts as success.
    EXPECT_EQ(found, (std::multiset<std::string>{".", "..", "on"}));  // names cut to the buffer
    EXPECT_EQ(fsw_closeFindEntry(&s), FSW_OK);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(fsw_findNext(&s, cut, sizeof cut), FSW_E_INVALID);
    // The find calls report a missing directory with the general code, unlike fsw_openDir.
    EXPECT_EQ(fsw_findFirst(&s, cut, sizeof cut, (dir / "none").c_str()), FSW_E_GENERAL);
}

namespace {
int g_postCalls = 0;
// A nonzero return from a pre-hook stops the operation and becomes its result.
uint32_t refusingOpen(void* flag, ...) { return 0x80000042u; }
// Setting the flag to 1 while returning 0 lets the operation run and requests the post-hook, which
// sits in the next table slot.
uint32_t askForPost(void* flag, ...)
{
    *static_cast<uint32_t*>(flag) = 1;
    return 0;
}
uint32_t countPost(void*, ...)
{
    ++g_postCalls;
    return 0;
}
}  // namespace

TEST(FswTest, HooksCanRefuseAnOpenAndAskForPostCalls)
{
    g_postCalls = 0;
    TempDir dir;
    writeFile(dir / "f", "x");
    FswHook table[FSW_HOOK_COUNT] = {};
    table[FSW_HOOK_OPEN] = refusingOpen;
    table[FSW_HOOK_REMOVEFILE] = askForPost;
    table[FSW_HOOK_REMOVEFILE + 1] = countPost;
    table[FSW_HOOK_RENAME + 1] = countPost;  // its pre-hook is absent, so it never runs
    ASSERT_EQ(fsw_setCallback(table), FSW_OK);

    FSW_HANDLE h = 7;
    EXPECT_EQ(fsw_open(&h, (dir / "f").c_str(), FSW_ACCESS_READ, nullptr), 0x80000042u);
    EXPECT_EQ(h, FSW_INVALID_HANDLE);
    // Making a file passes through the open hook as well, so the same refusal comes back.
    EXPECT_EQ(fsw_makeFile((dir / "g").c_str()), 0x80000042u);
    EXPECT_EQ(fsw_rename((dir / "f").c_str(), (dir / "h").c_str()), FSW_OK);
    EXPECT_EQ(fsw_removeFile((dir / "h").c_str()), FSW_OK);
    // Only the removal counts: the rename's post-hook has no pre-hook to ask for it.
    EXPECT_EQ(g_postCalls, 1);
    EXPECT_EQ(fsw_setCallback(nullptr), FSW_E_INVALID);

    // Back to harmless hooks for the other tests.
    for (FswHook& e : table) {
        e = nullptr;
    }
    // A null table is refused, as checked above, so a table of null entries is how hooks are
    // cleared.
    ASSERT_EQ(fsw_setCallback(table), FSW_OK);
    EXPECT_EQ(fsw_makeFile((dir / "g").c_str()), FSW_OK);
    EXPECT_TRUE(exists(dir / "g"));
}
