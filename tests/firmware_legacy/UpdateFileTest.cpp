/*
 * Loads generated update files through UpdateFile and checks the parsed areas and sectors, or the
 * refusal. UdfGen supplies the file bytes together with the geometry and images they were made
 * from, so the expected contents come from the generator and not from the parser. createData is
 * the entry point throughout; it either fills data() or leaves it null. Damaged files are made by
 * editing a small valid one and sealing its CRC again.
 */
#include "firmware/legacy/UpdateFile.h"

#include "UdfGenerator.h"

#include <gtest/gtest.h>

#include <functional>

using namespace FirmUpdate;

namespace {

QByteArray qbytes(const UdfGen::Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// Writes the lowest byte first, so 40 becomes 28 00 00 00. There is no bounds check: f must hold
// at least at + 4 bytes.
void setU32(UdfGen::Bytes& f, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(LegacyUpdateFile, TheBuiltInFileGivesFourAreasOf191SectorsOf16Packets)
{
    UpdateFile file;
    ASSERT_TRUE(file.createData(qbytes(UdfGen::build(UdfGen::builtInGeometry())), nullptr));
    const UFData* data = file.data();
    ASSERT_NE(data, nullptr);
    // Fatal on a mismatch, because the checks below index areas up to 3.
    ASSERT_EQ(data->areas.size(), 4u);
    EXPECT_EQ(data->common.formatVersion, "V1.00");
    size_t sectors = 0;
    const auto geometry = UdfGen::builtInGeometry();
    for (size_t n = 0; n < data->areas.size(); ++n) {
        const UFAreaData& a = *data->areas[n];
        EXPECT_EQ(a.areaName, "MAIN");
        EXPECT_EQ(a.modelName, "TK46");
        EXPECT_EQ(a.version, "V2.00");
        EXPECT_EQ(a.spare, 900);
        EXPECT_EQ(a.header.size(), qsizetype(a.headerSize));
        EXPECT_TRUE(a.update);
        const UdfGen::Bytes image = UdfGen::image(geometry.areas[n]);
        QByteArray joined;
        for (const auto& s : a.sectors) {
            EXPECT_EQ(s->packetCount, 16u);
            EXPECT_EQ(s->size, 4096u);
            joined += s->data;
        }
        // The sectors laid end to end must give back the whole image, which shows that none is
        // missing, repeated or out of order.
        EXPECT_EQ(joined, qbytes(image)) << "area " << n;
        sectors += a.sectors.size();
    }
    EXPECT_EQ(sectors, 191u);
    EXPECT_EQ(data->areas[0]->sectors.front()->number, 80);
    EXPECT_EQ(data->areas[3]->sectors.front()->eraseTime, 900);
    // The CRC fills the last four bytes of the 785752-byte file, so it starts at 785748.
    EXPECT_EQ(file.getCRC32BuffOffset(), 785752u - 4);
}

TEST(LegacyUpdateFile, DamagedFilesAreRefusedAndLeaveNothing)
{
    using Edit = std::function<void(UdfGen::Bytes&)>;
    // The area count sits at offset 16, just before this. Within the area the edits below use +0
    // for the header size, +4 for the image size, +80 for the sector count and +84 for the sector
    // table.
    const size_t area = 20; // the first area's header
    struct Row {
        const char* name;
        UdfGen::Bytes bytes;
    };
    // Sealing the CRC after the edit matters: without it the file would be refused for its
    // checksum, and the check on the edited field would never be reached.
    auto edited = [&](const Edit& edit) {
        UdfGen::Bytes f = UdfGen::variant(UdfGen::Variant::Small);
        edit(f);
        UdfGen::sealCrc(f);
        return f;
    };
    // The sizes near 2^32 aim at sums that wrap in 32 bits: 0xFFFFFFF0 + 20 would come out as 4
    // and seem to fit in the file.
    const Row rows[] = {
        {"bad CRC", UdfGen::variant(UdfGen::Variant::BadCrc)},
        {"trailer cut off", UdfGen::variant(UdfGen::Variant::Truncated)},
        {"not word sized", UdfGen::variant(UdfGen::Variant::NotWordSized)},
        {"shorter than a header", UdfGen::Bytes(20, 0)},
        {"nothing", UdfGen::Bytes()},
        {"area runs into the trailer", UdfGen::variant(UdfGen::Variant::AreaIntoTrailer)},
        {"spare bytes before the trailer", UdfGen::variant(UdfGen::Variant::SpareBytes)},
        {"packet size 0", UdfGen::variant(UdfGen::Variant::ZeroPacketSize)},
        {"packet does not divide a sector", UdfGen::variant(UdfGen::Variant::PacketNotDividingSector)},
        {"sector count larger than the table", edited([&](UdfGen::Bytes& f) { f[area + 80] = 0xFF; })},
        {"header size under the fixed part", edited([&](UdfGen::Bytes& f) { setU32(f, area, 40); })},
        {"header size near 2^32", edited([&](UdfGen::Bytes& f) { setU32(f, area, 0xFFFFFFF0u); })},
        {"image size near 2^32", edited([&](UdfGen::Bytes& f) { setU32(f, area + 4, 0xFFFFFFF0u); })},
        {"sector size near 2^32", edited([&](UdfGen::Bytes& f) { setU32(f, area + 84 + 8, 0xFFFFFF00u); })},
        {"area count near 2^32", edited([&](UdfGen::Bytes& f) { setU32(f, 16, 0xFFFFFFFFu); })},
    };
    for (const Row& row : rows) {
        UpdateFile file;
        EXPECT_FALSE(file.createData(qbytes(row.bytes), nullptr)) << row.name;
        // A refusal must leave no partly parsed data behind, and the CRC offset must stay 0.
        EXPECT_EQ(file.data(), nullptr) << row.name;
        EXPECT_EQ(file.getCRC32BuffOffset(), 0u) << row.name;
    }
}

TEST(LegacyUpdateFile, EmptyFileAndFilesWithSeveralNamesLoad)
{
    // The same object is loaded three times, so each load also has to replace the result of the
    // one before.
    UpdateFile file;
    ASSERT_TRUE(file.createData(qbytes(UdfGen::variant(UdfGen::Variant::Empty)), nullptr));
    EXPECT_TRUE(file.data()->areas.empty());
    ASSERT_TRUE(file.createData(qbytes(UdfGen::variant(UdfGen::Variant::ThreeNames)), nullptr));
    ASSERT_EQ(file.data()->areas.size(), 3u);
    EXPECT_EQ(file.data()->areas[2]->areaName, "SOUNDPAD");
    // A later refused file leaves nothing of the earlier one.
    EXPECT_FALSE(file.createData(qbytes(UdfGen::variant(UdfGen::Variant::BadCrc)), nullptr));
    EXPECT_EQ(file.data(), nullptr);
}

TEST(LegacyUpdateFile, AMissingPathIsRefused)
{
    UpdateFile file;
    // A QString selects the overload that opens a path; the other tests pass the file's contents
    // as a QByteArray.
    EXPECT_FALSE(file.createData(QStringLiteral("/nonexistent/file.udf"), nullptr));
}

} // namespace
