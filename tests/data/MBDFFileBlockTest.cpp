/*
 * Checks the blocks that carry a file or folder inside an MBDF pack, from describing it on disk to
 * writing it out again. A source passes through initialize, insertBlock and writeFile, comes back
 * through readFile and ends in exportFile, where name and bytes must equal the source. Content is
 * either loaded by initialize or streamed when the pack is written, and a reader may leave it in
 * the pack and fetch it later through an accessor. Malformed blocks are built byte by byte with
 * fileOption and parsed; they parse without an error, are refused at export, and must leave
 * nothing behind.
 */
#include "data/FileAccessor.h"
#include "data/MBDF.h"
#include "data/MBDFFileBlock.h"

#include "MbdfBytes.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/stat.h>

using namespace FILECACHE;

namespace {

// A "#FILE" block as stored: the name and data given here are already scrambled.
Bytes fileOption(const std::string& name, uint8_t mask, uint32_t attributes)
{
    // The layout is a 2-byte big-endian name length, a zero byte, the mask, 4 bytes of attributes,
    // and the name from byte 8 on. The name is passed in plain and combined with the mask in the
    // loop below; the block's data is not touched here.
    Bytes o;
    putBE(o, uint32_t(name.size()), 2);
    o.push_back(0);
    o.push_back(mask);
    putBE(o, attributes);
    for (char c : name) o.push_back(uint8_t(c) ^ mask);
    return o;
}

// Parsing has to succeed even for a bad name or a short option, because those are judged at
// export. A failed expectation does not stop the function, so a block is returned either way.
MBDFFileBlock parsed(const Bytes& option, const Bytes& data)
{
    const Bytes raw = rawBlock("#FILE", "PadFile", option, data);
    MBDFFileBlock b;
    uint32_t consumed = 0;
    EXPECT_EQ(b.initialize(raw.data(), uint32_t(raw.size()), consumed), MBDF_OK);
    return b;
}

Bytes zlibOf(const Bytes& content, int level = 6)
{
    // The size goes in as the room available and comes out as the length used, so the buffer is
    // cut to it afterwards.
    uLongf size = compressBound(uLong(content.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, content.data(), uLong(content.size()), level), Z_OK);
    out.resize(size);
    return out;
}

Bytes content(int size = 7000)
{
    Bytes c;
    // The bytes depend only on the index, so separate calls with the same size can be compared.
    // The square is taken unsigned because it would overflow an int from 46341 on, and large sizes
    // are used below.
    for (int i = 0; i < size; ++i) c.push_back(uint8_t((i * 7) ^ (i >> 5) ^ (uint32_t(i) * uint32_t(i) >> 13)));
    return c;
}

}  // namespace

TEST(MBDFFileBlock, ImportedFilesExportToTheSameNameAndContent)
{
    struct Row {
        const char* what;
        uint32_t level;
        uint8_t mask;
        bool empty;
        bool importNow;
    };
    // Level 0 stores the bytes as they are and 10 is the highest level accepted. The last two rows
    // leave the content on disk until the pack is written.
    const Row rows[] = {
        {"stored", 0, 0, false, true},
        {"stored, scrambled", 0, 0x5A, false, true},
        {"deflated", 6, 0, false, true},
        {"deflated, scrambled", 6, 0x5A, false, true},
        {"best level", 10, 0x5A, false, true},
        {"empty file", 6, 0, true, true},
        {"streamed when written", 6, 0x5A, false, false},
        {"streamed and stored", 0, 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir src, out;
        // Longer than a work buffer, so the file is read and deflated in several pieces.
        const Bytes bytes = row.empty ? Bytes() : content(int(MBDFFileBlock::kWorkBufferSize) + 777);
        writeBytes(src.file("Pad 1.tk46pad"), bytes);
        MBDFFileBlock b;
        ASSERT_EQ(b.initialize("PadFile", false, src.path().c_str(), "Pad 1.tk46pad", row.importNow, row.level,
                               row.mask),
                  MBDF_OK);
        EXPECT_EQ(b.fileName(), "Pad 1.tk46pad");
        EXPECT_EQ(b.isCompressed(), row.level > 0);
        // A block that is to be streamed has not loaded its content yet, so its bytes are compared
        // only after the pack has been read back.
        if (row.importNow && !row.empty) {
            Bytes expected = bytes;
            // The mask is applied to the content before it is deflated, not to the finished
            // stream. Swapping the two steps would give different bytes in the pack.
            for (uint8_t& c : expected) c ^= row.mask;
            if (row.level > 0) {
                // Exactly the one-call zlib stream at the level, however the file was read:
                // packs made on any machine, by any version, hold the same bytes.
                EXPECT_EQ(Bytes(b.data(), b.data() + b.dataSize()),
                          zlibOf(expected, row.level >= 10 ? 9 : int(row.level)));
            } else {
                // zlib's levels end at 9, so the block's level 10 has to give the same stream as
                // 9.
                EXPECT_EQ(Bytes(b.data(), b.data() + b.dataSize()), expected);
            }
        }
        if (row.empty) {
            EXPECT_EQ(b.dataSize(), 0u);
        }

        // Through a whole file and back.
        MBDF m;
        const Bytes uuid = fixedUuid();
        ASSERT_EQ(m.initialize("Pad", "TK46", 0, uuid.data(), 16), MBDF_OK);
        ASSERT_EQ(m.insertBlock(MBDF::BLOCKINDEX_TAIL, b), MBDF_OK);
        ASSERT_EQ(m.writeFile(out.file("pack").c_str()), MBDF_OK);
        MBDF back;
        ASSERT_EQ(back.readFile(out.file("pack").c_str()), MBDF_OK);
        auto* read = back.castBlock<MBDFFileBlock>(back.begin());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->size() % 4, 0u);
        // The file block sits between 72 bytes in front of it and 36 behind it, and nothing else
        // is in the pack.
        EXPECT_EQ(uint64_t(readBytes(out.file("pack")).size()), 72u + read->size() + 36u);
        if (!row.importNow) {
            // The streamed data size is the count of bytes really written for the content.
            MBDFFileBlock loaded;
            // The same file loaded at once serves as the reference: both ways must store identical
            // data.
            ASSERT_EQ(loaded.initialize("PadFile", false, src.path().c_str(), "Pad 1.tk46pad", true, row.level,
                                        row.mask),
                      MBDF_OK);
            EXPECT_EQ(Bytes(read->data(), read->data() + read->dataSize()),
                      Bytes(loaded.data(), loaded.data() + loaded.dataSize()));
        }
        // Without compression the stored size equals the file size, with or without a mask.
        if (row.level == 0 && !row.empty) {
            EXPECT_EQ(read->dataSize(), bytes.size());
        }
        // The folder "x" does not exist yet; exportFile makes it and puts the file inside under
        // its stored name.
        ASSERT_EQ(read->exportFile(out.file("x").c_str()), MBDF_OK);
        EXPECT_EQ(readBytes(out.file("x/Pad 1.tk46pad")), bytes);
    }
}

TEST(MBDFFileBlock, DescribingChecksNameKindAndLevel)
{
    TempDir src;
    writeBytes(src.file("f"), text("x"));
    ::chmod(src.file("f").c_str(), 0755);
    ::mkdir(src.file("d").c_str(), 0755);
    MBDFFileBlock b;
    // The folder flag must agree with what is on disk, in both directions. A mismatch or a missing
    // source gives MBDF_E_FILE, while an empty name or level 11 gives MBDF_E_PARAMETER.
    EXPECT_EQ(b.initialize("PadFile", true, src.path().c_str(), "f", true, 6, 0), MBDF_E_FILE);
    EXPECT_EQ(b.initialize("PadFile", false, src.path().c_str(), "d", true, 6, 0), MBDF_E_FILE);
    EXPECT_EQ(b.initialize("PadFile", false, src.path().c_str(), "", true, 6, 0), MBDF_E_PARAMETER);
    EXPECT_EQ(b.initialize("PadFile", false, src.path().c_str(), "f", true, 11, 0), MBDF_E_PARAMETER);
    EXPECT_EQ(b.initialize("PadFile", false, src.path().c_str(), "missing", true, 6, 0), MBDF_E_FILE);
    EXPECT_EQ(b.setData("x", 1), MBDF_E_GENERAL);

    // A folder ignores the compression level it is given: it has no data, so it is not marked as
    // compressed.
    ASSERT_EQ(b.initialize("PadFile", true, src.path().c_str(), "d", true, 6, 0), MBDF_OK);
    EXPECT_TRUE(b.isDir());
    EXPECT_FALSE(b.isCompressed());
    EXPECT_EQ(b.dataSize(), 0u);
    TempDir out;
    ASSERT_EQ(b.exportFile(out.path().c_str()), MBDF_OK);
    EXPECT_TRUE(FileAccessor::isDir(out.file("d").c_str()));

    // The executable bit is carried but never applied to an exported file.
    ASSERT_EQ(b.initialize("PadFile", false, src.path().c_str(), "f", true, 6, 0), MBDF_OK);
    EXPECT_TRUE(b.isExecutable());
    ASSERT_EQ(b.exportFile(out.path().c_str()), MBDF_OK);
    struct stat st {};
    ASSERT_EQ(::stat(out.file("f").c_str(), &st), 0);
    // None of the three execute bits may be set, although the source had mode 0755.
    EXPECT_EQ(st.st_mode & 0111, 0u);
}

TEST(MBDFFileBlock, HostileBlocksExportNothing)
{
    const Bytes plain = text("hello");
    const Bytes stream = zlibOf(content());
    // One byte above the limit, and all zeros, so the stored stream is tiny compared with what it
    // inflates to.
    const Bytes bomb = zlibOf(Bytes(MBDFFileBlock::kMaxInflatedSize + 1, 0));
    const uint32_t deflated = MBDFFileBlock::Compressed;
    struct Row {
        const char* what;
        Bytes option;
        Bytes data;
        MBDFResult result;
    };
    // The result tells which check refused the block: MBDF_E_PARAMETER for the name, MBDF_E_STATE
    // for an option whose lengths do not add up, MBDF_E_FORMAT for the stream. In the scrambled
    // row "a/b" is stored as 52 1C 51, without a slash byte, so the name has to be checked after
    // the mask is removed.
    const Row rows[] = {
        {"parent folder", fileOption("../x", 0, 0), plain, MBDF_E_PARAMETER},
        {"absolute path", fileOption("/etc/x", 0, 0), plain, MBDF_E_PARAMETER},
        {"sub-folder", fileOption("a/b", 0, 0), plain, MBDF_E_PARAMETER},
        {"backslash folder", fileOption("a\\b", 0, MBDFFileBlock::Directory), {}, MBDF_E_PARAMETER},
        {"scrambled slash", fileOption("a/b", 0x33, 0), plain, MBDF_E_PARAMETER},
        {"empty name", fileOption("", 0, 0), plain, MBDF_E_PARAMETER},
        {"dot", fileOption(".", 0, 0), plain, MBDF_E_PARAMETER},
        {"dot dot folder", fileOption("..", 0, MBDFFileBlock::Directory), {}, MBDF_E_PARAMETER},
        {"NUL in the name", fileOption(std::string("a\0b", 3), 0, 0), plain, MBDF_E_PARAMETER},
        {"name longer than the option", Bytes{0, 9, 0, 0, 0, 0, 0, 0, 'a'}, plain, MBDF_E_STATE},
        {"option shorter than 8", Bytes{0, 1, 0, 0}, plain, MBDF_E_STATE},
        {"truncated stream", fileOption("t", 0, deflated), Bytes(stream.begin(), stream.begin() + 100),
         MBDF_E_FORMAT},
        {"stream without its checksum", fileOption("t", 0, deflated), Bytes(stream.begin(), stream.end() - 4),
         MBDF_E_FORMAT},
        {"not a zlib stream", fileOption("t", 0, deflated), plain, MBDF_E_FORMAT},
        {"inflates past the cap", fileOption("t", 0, deflated), bomb, MBDF_E_FORMAT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir out;
        const MBDFFileBlock b = parsed(row.option, row.data);
        EXPECT_EQ(b.exportFile(out.file("dest").c_str()), row.result);
        // The destination itself may or may not have been made, but nothing may appear beside it,
        // which is where "../x" would land.
        EXPECT_TRUE(out.entries().empty() || out.entries() == std::vector<std::string>{"dest"});
        // The second export goes to a folder that already exists, so a partly inflated file left
        // by a failed attempt would be seen.
        TempDir dest;
        (void)b.exportFile(dest.path().c_str());
        EXPECT_TRUE(dest.entries().empty()) << "something was left behind";
    }
    // The name rules hold for the whole name, so a good name still passes.
    TempDir out;
    // Two dots inside a longer name are harmless; only a name that is exactly ".." is a parent
    // folder.
    EXPECT_EQ(parsed(fileOption("ok..name", 0, deflated), stream).exportFile(out.path().c_str()), MBDF_OK);
    EXPECT_EQ(readBytes(out.file("ok..name")), content());
}

TEST(MBDFFileBlock, DataNotHeldIsNotExportedNorWrittenFromNowhere)
{
    TempDir dir;
    writeBytes(dir.file("src"), content());
    MBDFFileBlock b;
    ASSERT_EQ(b.initialize("PadFile", false, dir.path().c_str(), "src", true, 6, 0), MBDF_OK);
    MBDF m;
    const Bytes uuid = fixedUuid();
    ASSERT_EQ(m.initialize("Pad", "TK46", 0, uuid.data(), 16), MBDF_OK);
    ASSERT_EQ(m.insertBlock(MBDF::BLOCKINDEX_TAIL, b), MBDF_OK);
    ASSERT_EQ(m.writeFile(dir.file("pack").c_str()), MBDF_OK);

    MBDF lazy;
    // With false the data stays in the pack: the block knows its name and sizes but holds no
    // content.
    ASSERT_EQ(lazy.readFile(dir.file("pack").c_str(), false), MBDF_OK);
    auto* read = lazy.castBlock<MBDFFileBlock>(lazy.begin());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->exportFile(dir.file("out").c_str()), MBDF_E_NOT_CACHED);
    // A block read without its data has no file to take it from: the write must fail, not
    // pick up a file of the same name from the working folder.
    EXPECT_EQ(lazy.writeFile(dir.file("copy").c_str()), MBDF_E_FILE);
    // A write that fails must not leave a partial pack under the final name.
    EXPECT_FALSE(FileAccessor::isExist(dir.file("copy").c_str()));

    // The streamed read gives the content without holding the data.
    FileAccessor file;
    // The accessor is opened on the pack and placed for this block, and streamExportFile then
    // takes the content from it.
    ASSERT_EQ(lazy.blockAccessor(&file, lazy.begin()), MBDF_OK);
    ASSERT_EQ(read->streamExportFile(dir.file("streamed").c_str(), file), MBDF_OK);
    EXPECT_EQ(readBytes(dir.file("streamed/src")), content());
    // The export leaves the position just behind the block, at its start of 72 plus its size, so
    // reading could go on with the next one.
    EXPECT_EQ(file.position(), 72u + read->size());
}

// Every folder made lies inside the destination: an absolute path or a ".." anywhere is
// refused before anything is made.
TEST(MBDFFileBlock, SubDirectoriesStayInsideTheDestination)
{
    // The process id keeps the name from matching a folder that is already there, which would make
    // the existence check below fail.
    const std::string outside = "/tk-subdir-" + std::to_string(::getpid());
    struct Row {
        const char* path;
        MBDFResult result;
        std::vector<std::string> made;
    };
    // Only parts followed by a slash are made; the last part counts as a file name. So "a/b/c"
    // makes a and a/b, and "file" makes nothing. A ".." is refused even as the last part, and
    // "a/../b/" must not leave a behind, so the whole path is checked first.
    const Row rows[] = {
        {"a/b/c", MBDF_OK, {"a"}},
        {"a//b/", MBDF_OK, {"a"}},
        {"./a/", MBDF_OK, {"a"}},
        {"file", MBDF_OK, {}},
        {"", MBDF_OK, {}},
        {"a/../b/", MBDF_E_FORMAT, {}},
        {"../b/", MBDF_E_FORMAT, {}},
        {"a/..", MBDF_E_FORMAT, {}},
        {"a\\b/", MBDF_E_FORMAT, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        TempDir dir;
        EXPECT_EQ(MBDFFileBlock::createSubDirectories(dir.path().c_str(), row.path), row.result);
        EXPECT_EQ(dir.entries(), row.made);
    }
    TempDir dir;
    // The rows compare only the top level of the folder, so the nested part is looked at here.
    EXPECT_EQ(MBDFFileBlock::createSubDirectories(dir.path().c_str(), "a/b/c"), MBDF_OK);
    EXPECT_TRUE(FileAccessor::isDir(dir.file("a/b").c_str()));
    EXPECT_FALSE(FileAccessor::isExist(dir.file("a/b/c").c_str()));
    // The text already begins with a slash, so the first and last forms begin with two: removing a
    // single leading slash would still leave an absolute path.
    for (const std::string& absolute : {"/" + outside + "/x", outside + "/x", "/" + outside + "/"}) {
        SCOPED_TRACE(absolute);
        EXPECT_EQ(MBDFFileBlock::createSubDirectories(dir.path().c_str(), absolute.c_str()), MBDF_E_FORMAT);
        EXPECT_FALSE(FileAccessor::isExist(outside.c_str()));
    }
    // A null or empty destination is refused even though the path is a good one, and with a
    // different code than a bad path.
    EXPECT_EQ(MBDFFileBlock::createSubDirectories(nullptr, "a/"), MBDF_E_PARAMETER);
    EXPECT_EQ(MBDFFileBlock::createSubDirectories("", "a/"), MBDF_E_PARAMETER);
}
