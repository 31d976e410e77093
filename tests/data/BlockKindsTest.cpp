/*
 * Checks the byte-level helpers and single block kinds of the MBDF format: fixed-width text and
 * integer fields, the info, preset, console, chunk and pad audio blocks, the file wrapper, and the
 * text forms of dates and UUIDs. Blocks are filled through initialize and the setters and read
 * back through the getters, or handed raw bytes that do not add up. In the preset and console
 * tests setOption accepts such bytes, and the fault shows up only when something reads them.
 * Checks within a test share one object, so their order matters: many start from the state the
 * previous call left.
 */
#include "data/BinaryAccessor.h"
#include "data/FileAccessor.h"
#include "data/MBDFConsoleDataBlock.h"
#include "data/MBDFFileInfoBlock.h"
#include "data/MBDFPadWavBlock.h"
#include "data/MBDFPresetInfoBlock.h"
#include "data/MBDFSmdChunkDataBlock.h"
#include "data/UtilityFuncForMBDF_TK46.h"

#include "MbdfBytes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace FILECACHE;

TEST(BinaryAccessor, FieldsIntegersAndAlignment)
{
    struct Row {
        const char* src;
        Bytes field;
    };
    // A field is zero-filled to its full width and has no terminator when the text fits exactly.
    // "TK46" becomes 4 characters and 12 zeros, 16 characters fill the field, a 17th is cut
    // without an error, and a null source gives 16 zeros.
    const Row rows[] = {
        {"TK46", text("TK46") + Bytes(12, 0)},
        {"0123456789ABCDEF", text("0123456789ABCDEF")},
        {"0123456789ABCDEFG", text("0123456789ABCDEF")},
        {nullptr, Bytes(16, 0)},
    };
    for (const Row& row : rows) {
        // The 0xEE filling makes any byte that setString leaves unwritten show up as a mismatch.
        Bytes f(16, 0xEE);
        EXPECT_EQ(BinaryAccessor::setString(f.data(), 16, row.src), MBDF_OK);
        EXPECT_EQ(f, row.field) << (row.src ? row.src : "null");
    }
    // One byte more than the field, for the terminator that getString adds after 16 characters.
    char out[17];
    const Bytes full = text("0123456789ABCDEF");
    ASSERT_EQ(BinaryAccessor::getString(out, 17, full.data(), 16), MBDF_OK);
    EXPECT_STREQ(out, "0123456789ABCDEF");

    const uint8_t be[] = {0x00, 0x00, 0x01, 0x20};
    const uint8_t neg[] = {0xFF, 0xFE};
    // Big-endian, 00 00 01 20 is 0x120, or 288; little-endian, the same bytes are 0x20010000.
    EXPECT_EQ(BinaryAccessor::getUInt(be, 4, true), 288u);
    EXPECT_EQ(BinaryAccessor::getUInt(be, 4, false), 0x20010000u);
    EXPECT_EQ(BinaryAccessor::getInt(neg, 2, true), -2);
    // A single byte is not sign-extended: 0xFF reads as 255, while FF FE over two bytes reads as
    // -2.
    EXPECT_EQ(BinaryAccessor::getInt(neg, 1, true), 255);
    // A width of 3 and a null source both read as 0, so the caller cannot tell them from a stored
    // zero.
    EXPECT_EQ(BinaryAccessor::getUInt(be, 3, true), 0u);
    EXPECT_EQ(BinaryAccessor::getUInt(nullptr, 4, true), 0u);

    Bytes dst(16, 0xEE);
    const Bytes ten(10, 1);
    // A zero length is an error, not a request to clear the field. Ten bytes into 16 leave the
    // last 6 zeroed, and a source longer than the field is refused, where setString would cut it.
    EXPECT_EQ(BinaryAccessor::setBinary(dst.data(), 16, ten.data(), 0), MBDF_E_GENERAL);
    EXPECT_EQ(BinaryAccessor::setBinary(dst.data(), 16, ten.data(), 10), MBDF_OK);
    EXPECT_EQ(dst, ten + Bytes(6, 0));
    EXPECT_EQ(BinaryAccessor::setBinary(dst.data(), 8, ten.data(), 10), MBDF_E_GENERAL);

    // Rounding up needs a 64-bit result: 0xFFFFFFFF becomes 0x100000000, which would be 0 in 32
    // bits.
    for (auto [n, aligned] : {std::pair<uint64_t, uint64_t>{0, 0}, {5, 8}, {8, 8}, {0xFFFFFFFFu, 0x100000000u}}) {
        EXPECT_EQ(BinaryAccessor::getAlignedSize(n), aligned) << n;
    }
    // The whole text has to match. One of 17 characters that agrees with all 16 stored bytes is
    // still different, and so is a mere prefix.
    EXPECT_TRUE(BinaryAccessor::isSameString(full.data(), 16, "0123456789ABCDEF"));
    EXPECT_FALSE(BinaryAccessor::isSameString(full.data(), 16, "0123456789ABCDEFG"));
    EXPECT_FALSE(BinaryAccessor::isSameString(full.data(), 16, "0123"));
}

TEST(BlockKinds, WritersRefuseBadArgumentsAndReadersNeverOverRead)
{
    MBDFFileInfoBlock info;
    // Nine characters of time are refused and eight are stored, yet creationTime gives back only
    // the first six.
    EXPECT_EQ(info.initialize("20240101", "123456789", "t", false, false), MBDF_E_GENERAL);
    EXPECT_FALSE(info.isValid()) << "a refused call changes nothing";
    ASSERT_EQ(info.initialize("20240101", "12345678", "t", false, false), MBDF_OK);
    EXPECT_EQ(info.creationTime(), "123456");

    MBDFPresetInfoBlock preset;
    EXPECT_EQ(preset.initialize(std::string(64, 'c'), "n", MBDFPresetInfoBlock::User, 1), MBDF_E_GENERAL);
    ASSERT_EQ(preset.initialize(std::string(63, 'c'), "n", MBDFPresetInfoBlock::User, 1), MBDF_OK);
    ASSERT_EQ(preset.setRating(9), MBDF_OK);
    EXPECT_EQ(preset.rating(), 9);
    // Byte 68 of the option decides the type. The value 3 matches no known type, so it reads as
    // Unknown, but the option itself is accepted.
    Bytes option(preset.option(), preset.option() + 76);
    option[68] = 3;
    ASSERT_EQ(preset.setOption(option.data(), 76), MBDF_OK);
    EXPECT_EQ(preset.presetType(), MBDFPresetInfoBlock::Unknown);
    // One byte short, the option is still stored but can no longer be used: the category reads as
    // empty and setRating will not write into it.
    ASSERT_EQ(preset.setOption(option.data(), 75), MBDF_OK);
    EXPECT_EQ(preset.presetCategory(), "");
    EXPECT_EQ(preset.setRating(1), MBDF_E_GENERAL);

    // Length fields that lie about the bytes behind them read as empty.
    Bytes lying;
    putBE(lying, 100);
    lying = lying + text("short");
    ASSERT_EQ(preset.setData(lying.data(), uint32_t(lying.size())), MBDF_OK);
    EXPECT_EQ(preset.presetName(), "");
    // Three bytes cannot even hold the four-byte length, so the title has to come back empty
    // before the length is read.
    ASSERT_EQ(info.setData(lying.data(), 3), MBDF_OK);
    EXPECT_EQ(info.title(), "");

    MBDFSmdChunkDataBlock smd;
    const Bytes chunk(100, 9);
    EXPECT_EQ(smd.initialize("ABCDEFGHIJKLMNOPQRST", chunk.data(), 100), MBDF_E_GENERAL);
    EXPECT_EQ(smd.initialize("PadParams", chunk.data(), 0), MBDF_E_GENERAL);
    ASSERT_EQ(smd.initialize("PadParams", chunk.data(), 100), MBDF_OK);
    // The 100 chunk bytes take 124 in the data area; the other 24 belong to the block and are not
    // part of what chunkData returns.
    EXPECT_EQ(smd.dataSize(), 124u);
    Bytes out(101, 0);
    EXPECT_EQ(smd.chunkData(out.data(), 101), MBDF_E_FORMAT) << "asking past the data is a failure";
    EXPECT_EQ(smd.chunkData(out.data(), 0), MBDF_E_GENERAL);
    ASSERT_EQ(smd.chunkData(out.data(), 100), MBDF_OK);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 100), chunk);

    MBDFPadWavBlock wav;
    EXPECT_EQ(wav.initialize(-1, text("RIFF")), MBDF_E_GENERAL);
    EXPECT_TRUE(failed(wav.initialize(0, Bytes())));
    EXPECT_FALSE(wav.isValid());
    // A block without a pad reports -1, so that value cannot also be accepted as a real pad number
    // above.
    EXPECT_EQ(MBDFPadWavBlock().padNo(), -1);
}

TEST(BlockKinds, ConsoleDataOptionIsCheckedBeforeEachRead)
{
    const std::string uuid = "0f0e0d0c-0b0a-0908-0706-050403020100";
    MBDFConsoleDataBlock c;
    EXPECT_EQ(c.initialize("t", "c", "20240101", "12000", uuid, nullptr, 0), MBDF_E_GENERAL);
    ASSERT_EQ(c.initialize("", "", "20240101", "120000", uuid, nullptr, 0), MBDF_OK);
    // With no title and no comment only the fixed part is left: two 4-byte lengths, 8 bytes of
    // date, 8 of time and 36 of UUID text make 60. The time therefore starts at byte 16, its 6
    // digits followed by 2 zeros.
    EXPECT_EQ(c.optionSize(), 60u);
    EXPECT_EQ(Bytes(c.option() + 16, c.option() + 24), text("120000") + Bytes(2, 0));
    // Both texts lie in front of the date, so each setter moves what follows; the other fields are
    // read again to show that they survived.
    ASSERT_EQ(c.setTitle("Title"), MBDF_OK);
    ASSERT_EQ(c.setComment("Comment"), MBDF_OK);
    EXPECT_EQ(c.title(), "Title");
    EXPECT_EQ(c.userComment(), "Comment");
    EXPECT_EQ(c.creationDate(), "20240101");
    // Now 60 + 5 + 7 = 72 bytes, with the title length at 0, the title at 4 and the comment length
    // at 9.
    const Bytes good(c.option(), c.option() + c.optionSize());

    struct Row {
        const char* what;
        Bytes option;
    };
    Bytes hugeTitle = good;
    hugeTitle[0] = hugeTitle[1] = hugeTitle[2] = hugeTitle[3] = 0xFF;
    Bytes hugeComment = good;  // TL + CL + 60 no longer fits 32 bits
    // The sum 5 + 0xFFFFFFFF + 60 would wrap to 64 in 32 bits and so appear to fit into the 72
    // bytes.
    for (int i = 9; i < 13; ++i) hugeComment[size_t(i)] = 0xFF;
    // The lengths must account for the option exactly, so a spare byte is as wrong as a missing
    // one.
    const Row rows[] = {
        {"one byte longer", good + Bytes{0}},
        {"shorter than the fixed part", Bytes(good.begin(), good.begin() + 59)},
        {"title length past the option", hugeTitle},
        {"comment length past the option", hugeComment},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(c.setOption(row.option.data(), uint32_t(row.option.size())), MBDF_OK);
        // The preset text shows that a failing getOptionData leaves the title argument untouched.
        std::string t = "keep", cm, d, tm, u;
        EXPECT_EQ(c.getOptionData(t, cm, d, tm, u), MBDF_E_GENERAL);
        EXPECT_EQ(t, "keep");
        EXPECT_EQ(c.title(), "");
        EXPECT_EQ(c.uuid(), "");
        EXPECT_EQ(c.setTitle("x"), MBDF_E_GENERAL);
    }
}

TEST(BlockKinds, GenericBlockParsesOnlyWhatIsThere)
{
    const Bytes block = rawBlock("#X", "", text("abcde"), text("fg"));
    MBDFAbstractBlock b;
    uint32_t consumed = 99;
    ASSERT_EQ(b.initialize(block.data(), uint32_t(block.size()), consumed), MBDF_OK);
    EXPECT_EQ(consumed, block.size());
    EXPECT_EQ(b.blockTag(), "#X");
    EXPECT_EQ(b.size(), block.size());
    struct Row {
        const char* what;
        Bytes bytes;
        MBDFResult result;
    };
    // All rows go into the block that just parsed well, so a failure must also discard the old
    // contents and reset the count. In the last row the two sizes add up to 0x1FFFFFFFE, which
    // needs 33 bits.
    const Row rows[] = {
        {"empty", Bytes(), MBDF_E_PARAMETER},
        {"short header", Bytes(35, 1), MBDF_E_FORMAT},
        {"option cut", Bytes(block.begin(), block.end() - 5), MBDF_E_FORMAT},
        {"sizes near 2^32", rawBlock("#X", "", {}, {}, 0xFFFFFFFFu, 0xFFFFFFFFu), MBDF_E_FORMAT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(b.initialize(row.bytes.empty() ? nullptr : row.bytes.data(), uint32_t(row.bytes.size()), consumed),
                  row.result);
        EXPECT_EQ(consumed, 0u);
        EXPECT_FALSE(b.isValid());
    }
    // Relies on the last failed parse having left the block without a tag.
    EXPECT_EQ(b.setOption("x", 1), MBDF_E_STATE) << "areas need a tag first";
    EXPECT_EQ(b.setBlockSubTag("s"), MBDF_E_PARAMETER) << "the generic block has no sub-tag";
}

TEST(FileAccessor, HandleRules)
{
    TempDir dir;
    writeBytes(dir.file("f"), text("0123456789"));
    FileAccessor f;
    EXPECT_EQ(f.open(nullptr, FileAccessor::ExistingReadOnly), MBDF_E_HANDLE_ARG);
    EXPECT_EQ(f.open(dir.file("f").c_str(), 4), MBDF_E_HANDLE_ARG);
    ASSERT_EQ(f.open(dir.file("f").c_str(), FileAccessor::ExistingReadOnly), MBDF_OK);
    // A second open is refused but leaves the first one usable, as the length and the read below
    // show.
    EXPECT_EQ(f.open(dir.file("f").c_str(), FileAccessor::ExistingReadOnly), MBDF_E_FORMAT);
    EXPECT_TRUE(f.isOpened());
    EXPECT_EQ(f.length(), 10u);
    char buffer[16];
    uint32_t count = 0;
    // Asking for 16 of 10 bytes returns the positive value 1 and a count of 10. A caller that
    // compares with MBDF_OK would take this short read for a failure.
    EXPECT_EQ(f.read(buffer, 16, count), 1u) << "the end of the file is not a failure";
    EXPECT_EQ(count, 10u);
    // 3 is not a seek origin, and 2^31 is the first offset beyond a signed 32-bit value.
    EXPECT_EQ(f.seek(3, 0), MBDF_E_HANDLE_ARG);
    EXPECT_EQ(f.seek(FileAccessor::Begin, int64_t(1) << 31), MBDF_E_HANDLE_ARG);
    EXPECT_EQ(f.close(), MBDF_OK);
    EXPECT_EQ(f.close(), MBDF_E_FORMAT);
    EXPECT_EQ(f.read(buffer, 1, count), MBDF_E_FORMAT);

    // A FIFO is refused at once instead of blocking the open.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    EXPECT_TRUE(failed(f.open(dir.file("fifo").c_str(), FileAccessor::ExistingReadOnly)));

    // Mode Create puts the new file in place only when closed.
    {
        FileAccessor w;
        ASSERT_EQ(w.open(dir.file("f").c_str(), FileAccessor::Create), MBDF_OK);
        ASSERT_EQ(w.write("new", 3, count), MBDF_OK);
        EXPECT_EQ(w.seek(FileAccessor::Begin, 0), FSW_E_NOT_SUPPORTED);
        // The path still shows the old content while the new file is being written.
        EXPECT_EQ(readBytes(dir.file("f")), text("0123456789"));
    }
    EXPECT_EQ(readBytes(dir.file("f")), text("0123456789")) << "dropped without close";
    FileAccessor w;
    ASSERT_EQ(w.open(dir.file("f").c_str(), FileAccessor::Create), MBDF_OK);
    ASSERT_EQ(w.write("new", 3, count), MBDF_OK);
    ASSERT_EQ(w.close(), MBDF_OK);
    EXPECT_EQ(readBytes(dir.file("f")), text("new"));

    EXPECT_TRUE(FileAccessor::isFileNameValid("a/b"));
    EXPECT_FALSE(FileAccessor::isFileNameValid("a:b"));
    EXPECT_FALSE(FileAccessor::isFileNameValid(""));
    EXPECT_FALSE(FileAccessor::isFileNameValid("a\tb"));
    EXPECT_TRUE(FileAccessor::isDir(dir.path().c_str()));
    // A null path counts as a folder, so a true answer does not prove that there is a path.
    EXPECT_TRUE(FileAccessor::isDir(nullptr));
    FileAccessor::DateTime when;
    EXPECT_EQ(FileAccessor::dateTime(dir.file("f").c_str(), FileAccessor::LastModification, when, true), MBDF_OK);
    EXPECT_GE(when.year, 2000);
}

TEST(UtilityFuncForMBDF_TK46, TextFormsOfDatesAndUuids)
{
    QString date, time;
    const QDateTime at(QDate(2024, 1, 31), QTime(23, 59, 58));
    ASSERT_EQ(UtilityFuncForMBDF_TK46::createMBDFFormatDateStrFromQDateTime(at, date, time), MBDF_OK);
    EXPECT_EQ(date, "20240131");
    EXPECT_EQ(time, "235958");
    EXPECT_EQ(UtilityFuncForMBDF_TK46::getQDateTimeFromMBDFFormatDateStr(date, time), at);
    EXPECT_FALSE(UtilityFuncForMBDF_TK46::getQDateTimeFromMBDFFormatDateStr("2024", "x").isValid());

    const QUuid uuid("{00112233-4455-6677-8899-aabbccddeeff}");
    // Two bytes more than a UUID needs, so that byte 16 can show that the excess is zeroed.
    uint8_t bytes[18];
    ASSERT_EQ(UtilityFuncForMBDF_TK46::getMBDFTopBlockUuidFromQUuid(uuid, bytes, 18), MBDF_OK);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[15], 0xFF);
    EXPECT_EQ(bytes[16], 0);
    QUuid back;
    ASSERT_EQ(UtilityFuncForMBDF_TK46::getQUuidFromMBDFTopBlockUuid(back, bytes, 16), MBDF_OK);
    EXPECT_EQ(back, uuid);
    // Too few bytes are not reported as an error: the call returns MBDF_OK and sets a null UUID.
    // The variable held a valid one before, so the reset is visible.
    ASSERT_EQ(UtilityFuncForMBDF_TK46::getQUuidFromMBDFTopBlockUuid(back, bytes, 15), MBDF_OK);
    EXPECT_TRUE(back.isNull());
    QString text;
    ASSERT_EQ(UtilityFuncForMBDF_TK46::getStrUuidForFileNameFromQUuid(uuid, text), MBDF_OK);
    EXPECT_EQ(text, "00112233-4455-6677-8899-aabbccddeeff");
    ASSERT_EQ(UtilityFuncForMBDF_TK46::getQUuidFromStrUuidForFileName(back, text), MBDF_OK);
    EXPECT_EQ(back, uuid);
}
