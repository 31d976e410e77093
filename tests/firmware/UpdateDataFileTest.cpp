// The update data file reader against files written by the generator: the built-in file,
// the one built into the program, and small files that each show one defect.
#include "firmware/FirmwareData.h"
#include "firmware/UpdateDataFile.h"

#include "UdfGenerator.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace {

using UDFFile::AreaInformation;
using UDFFile::UpdateDataFile;

// Copies the file into word storage, rounded up with one word to spare: 24 bytes get (24 + 3) / 4
// + 1 = 7 words, and even an empty file gets a buffer that is not null. The bytes behind the copy
// are not initialised, so the true length has to travel with the buffer.
std::unique_ptr<unsigned[]> words(const UdfGen::Bytes& bytes)
{
    std::unique_ptr<unsigned[]> buffer(new unsigned[(bytes.size() + 3) / 4 + 1]);
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    return buffer;
}

// The buffer is freed on return unless the file has adopted it, so tests that check who owns it
// afterwards call file.load themselves.
bool load(UpdateDataFile& file, const UdfGen::Bytes& bytes)
{
    auto buffer = words(bytes);
    return file.load(buffer, static_cast<unsigned>(bytes.size()));
}

// A refused file must show nothing of what was read before the defect was found, so the queries
// are tried as well as isValid.
void expectEmpty(const UpdateDataFile& file)
{
    EXPECT_FALSE(file.isValid());
    EXPECT_EQ(file.numberOfAreas(), 0u);
    EXPECT_EQ(file.areaInformation(0), nullptr);
    EXPECT_TRUE(file.identifier().empty());
    std::map<std::string, std::string> versions;
    file.getVersionInfo(versions);
    EXPECT_TRUE(versions.empty());
}

void expectBuiltIn(const UpdateDataFile& file)
{
    ASSERT_TRUE(file.isValid());
    EXPECT_EQ(file.identifier(), "MMPFUPDD");
    EXPECT_EQ(file.formatVersion(), "V1.00");
    ASSERT_EQ(file.numberOfAreas(), 4u);
    const unsigned sectors[] = {9, 1, 180, 1};
    const uint32_t first[] = {80, 110, 112, 382};
    const uint8_t sums[] = {234, 77, 93, 154};
    for (unsigned n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        const AreaInformation* a = file.areaInformation(n);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->numOfSectors(), sectors[n]);
        EXPECT_EQ(AreaInformation::sectorNumber(*a->sectorInfo(0)), first[n]);
        // The first and last sector pin down the run: the third area starts at 112 and has 180
        // sectors, so it ends at 112 + 180 - 1 = 291, and index 180 is already out of range.
        EXPECT_EQ(AreaInformation::sectorNumber(*a->sectorInfo(sectors[n] - 1)), first[n] + sectors[n] - 1);
        EXPECT_EQ(a->sectorInfo(sectors[n]), nullptr);
        EXPECT_EQ(a->packetSize(), 256u);
        EXPECT_EQ(a->imageSize(), sectors[n] * 4096u);
        EXPECT_EQ(a->headerSize(), 84u + 16u * sectors[n]);
        EXPECT_EQ(a->calculateChecksum(), sums[n]);
        std::string model;
        a->modelName(model);
        EXPECT_EQ(model, "TK46");
    }
    EXPECT_EQ(file.areaInformation(4), nullptr);
    std::map<std::string, std::string> versions;
    file.getVersionInfo(versions);
    EXPECT_EQ(versions, (std::map<std::string, std::string>{{"MAIN", "V2.00"}}));
    // The list starts with one null entry, so the four areas bring it to five. Asking for main in
    // small letters finds the areas named MAIN.
    std::vector<AreaInformation*> found{nullptr};
    file.getAreaInformation("main", found);
    EXPECT_EQ(found.size(), 5u) << "appends to the list without clearing it";
}

TEST(UpdateDataFileTest, BuiltInFileHasFourMainAreasWithTheirSectorsAndChecksums)
{
    const UdfGen::Bytes bytes = UdfGen::build(UdfGen::builtInGeometry());
    // A file header of 24 bytes, four area headers of 84, 16 bytes for each of the 191 sectors and
    // 4096 bytes of image per sector: 24 + 336 + 3056 + 782336.
    ASSERT_EQ(bytes.size(), 785752u);
    UpdateDataFile file;
    ASSERT_TRUE(load(file, bytes));
    expectBuiltIn(file);
}

// The program's file is not compared byte for byte with the generated one. Both must meet the same
// expectations, so a new version or sector layout has to be changed in the file, the generator and
// expectBuiltIn together.
TEST(UpdateDataFileTest, FileBuiltIntoTheProgramLoads)
{
    QFile resource(FIRMWAREUPDATE::kBuiltInUpdateFile);
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QByteArray bytes = resource.readAll();
    UpdateDataFile file;
    ASSERT_TRUE(load(file, UdfGen::Bytes(bytes.begin(), bytes.end())));
    expectBuiltIn(file);
}

TEST(UpdateDataFileTest, EachVariantIsAcceptedOrRefusedAsAWholeLeavingTheBufferWithTheCaller)
{
    for (const auto& v : UdfGen::variants()) {
        SCOPED_TRACE(v.name);
        const UdfGen::Bytes bytes = UdfGen::variant(v.variant);
        auto buffer = words(bytes);
        UpdateDataFile file;
        // The pointer goes in by reference and is taken over only on success, so null afterwards
        // means adopted, and a caller can still use a refused buffer.
        EXPECT_EQ(file.load(buffer, static_cast<unsigned>(bytes.size())), v.valid);
        if (v.valid) {
            EXPECT_EQ(buffer, nullptr) << "adopted";
        } else {
            EXPECT_NE(buffer, nullptr);
            expectEmpty(file);
        }
    }
}

TEST(UpdateDataFileTest, OffsetsNearFourGigabytesDoNotWrapBackIntoTheFile)
{
    UdfGen::Bytes bytes = UdfGen::variant(UdfGen::Variant::Small);
    // Header size + image size of the first area wraps a 32-bit sum round to 4 bytes.
    const uint32_t header = 84 + 16 * 2;
    // The header is 116 bytes, so the image size becomes 2^32 - 112, or 0xFFFFFF90, and the two
    // add up to 4 in 32 bits. A bounds check done in that width would place the end of the area
    // well inside the file.
    const uint32_t image = 0u - header + 4;
    for (int i = 0; i < 4; ++i) bytes[24 + i] = static_cast<uint8_t>(image >> (8 * i));
    // The CRC is made to fit the changed bytes, so the refusal has to come from the sizes and not
    // from a bad CRC.
    UdfGen::sealCrc(bytes);
    UpdateDataFile file;
    EXPECT_FALSE(load(file, bytes));
    expectEmpty(file);
}

// The sector table is counted from the header size, whatever the u16 at 80 says; bytes after
// the last sector are kept with the image but are no part of any sector or checksum.
TEST(UpdateDataFileTest, SectorsComeFromTheHeaderSizeAndSpareImageBytesAreNoSector)
{
    UpdateDataFile counted;
    ASSERT_TRUE(load(counted, UdfGen::variant(UdfGen::Variant::SectorCountFieldDiffers)));
    // A header of 116 bytes gives (116 - 84) / 16 = 2 sectors.
    EXPECT_EQ(counted.areaInformation(0)->numOfSectors(), 2u);

    UpdateDataFile plain, spare;
    ASSERT_TRUE(load(plain, UdfGen::variant(UdfGen::Variant::Small)));
    ASSERT_TRUE(load(spare, UdfGen::variant(UdfGen::Variant::SpareImageBytes)));
    const AreaInformation* p = plain.areaInformation(1);
    const AreaInformation* s = spare.areaInformation(1);
    EXPECT_EQ(s->numOfSectors(), 1u);
    // Image size and sector bytes differ here, so code that walks the sectors has to go by
    // sectorBytes.
    EXPECT_EQ(s->imageSize(), 2 * p->imageSize());
    EXPECT_EQ(s->sectorBytes(), p->imageSize());
    EXPECT_EQ(s->calculateChecksum(), p->calculateChecksum()) << "the spare bytes are not summed";
}

TEST(UpdateDataFileTest, EmptyOrNullBuffersAreRefused)
{
    UpdateDataFile file;
    std::unique_ptr<unsigned[]> none;
    // One fault at a time: first a null pointer with a plausible length, then a good buffer with
    // length 0.
    EXPECT_FALSE(file.load(none, 24));
    auto buffer = words(UdfGen::variant(UdfGen::Variant::Empty));
    EXPECT_FALSE(file.load(buffer, 0));
    expectEmpty(file);
    // These 24 bytes are a file header without areas, which is valid, so a caller cannot take
    // isValid to mean that there is an area 0.
    EXPECT_TRUE(file.load(buffer, 24)) << "a failed load may be followed by another";
    EXPECT_TRUE(file.isValid());
    EXPECT_EQ(file.numberOfAreas(), 0u);
}

TEST(UpdateDataFileTest, SecondLoadFailsAndKeepsTheFirstContents)
{
    UpdateDataFile file;
    ASSERT_TRUE(load(file, UdfGen::variant(UdfGen::Variant::ThreeNames)));
    // The second file would load into a fresh object; it is refused because this one already holds
    // a file.
    EXPECT_FALSE(load(file, UdfGen::variant(UdfGen::Variant::Small)));
    EXPECT_TRUE(file.isValid());
    std::map<std::string, std::string> versions;
    file.getVersionInfo(versions);
    EXPECT_EQ(versions, (std::map<std::string, std::string>{{"BOOT", "V2.00"}, {"MAIN", "V2.00"}, {"SOUNDPAD", "V2.00"}}));
}

TEST(UpdateDataFileTest, TextsAndNamesAreReadAsTheFileHasThem)
{
    UpdateDataFile full;
    ASSERT_TRUE(load(full, UdfGen::variant(UdfGen::Variant::FullWidthTexts)));
    EXPECT_EQ(full.identifier(), "IDENTIFY");
    EXPECT_EQ(full.formatVersion(), "FORMAT12");
    std::string text;
    full.areaInformation(0)->modelName(text);
    EXPECT_EQ(text, "TK46-MODEL-NAME!");
    // The string still holds the model name, so the getter has to replace its contents and not
    // append to them.
    full.areaInformation(0)->areaName(text);
    EXPECT_EQ(text, "MAINAREA");
    full.areaInformation(0)->version(text);
    EXPECT_EQ(text, "V2.00.01");
    full.areaInformation(0)->portName(text);
    EXPECT_EQ(text, std::string(32, 'P'));

    UpdateDataFile lower;
    ASSERT_TRUE(load(lower, UdfGen::variant(UdfGen::Variant::LowerCaseNames)));
    std::map<std::string, std::string> versions;
    lower.getVersionInfo(versions);
    EXPECT_EQ(versions, (std::map<std::string, std::string>{{"main", "V2.00"}})) << "names as they stand";
    std::vector<AreaInformation*> found;
    lower.getAreaInformation("MAIN", found);
    // The lookup ignores case but the version map keeps the file's spelling, so searching that map
    // for MAIN would miss this entry.
    EXPECT_EQ(found.size(), 2u);

    UpdateDataFile twice;
    ASSERT_TRUE(load(twice, UdfGen::variant(UdfGen::Variant::SameNameTwoVersions)));
    versions.clear();
    twice.getVersionInfo(versions);
    // The map has one entry per name, and a later area with the same name must not overwrite it.
    EXPECT_EQ(versions, (std::map<std::string, std::string>{{"MAIN", "V2.00"}})) << "the first area decides";
}

TEST(UpdateDataFileTest, AreaChecksumIsTheNegatedByteSum)
{
    // The values include both ends of the byte range. The area is two sectors of 64 bytes, and the
    // generator is asked for contents that give the wanted checksum.
    for (int sum : {0, 1, 0xFF}) {
        SCOPED_TRACE(sum);
        UdfGen::Geometry g;
        UdfGen::Area a;
        a.sectorSize = 64;
        a.packetSize = 16;
        a.sectors = {1, 2};
        a.checksum = sum;
        g.areas = {a};
        UpdateDataFile file;
        ASSERT_TRUE(load(file, UdfGen::build(g)));
        EXPECT_EQ(file.areaInformation(0)->calculateChecksum(), sum);
    }
}

TEST(UpdateDataFileTest, LoadsFromAPathOnlyWholeWordFiles)
{
    QTemporaryDir dir;
    const std::string good = dir.filePath("good.udf").toStdString();
    const std::string odd = dir.filePath("odd.udf").toStdString();
    ASSERT_TRUE(UdfGen::writeFile(good, UdfGen::variant(UdfGen::Variant::Small)));
    ASSERT_TRUE(UdfGen::writeFile(odd, UdfGen::variant(UdfGen::Variant::NotWordSized)));
    UpdateDataFile file;
    // One object is used for all three paths, so a file of odd length or a missing one must leave
    // it free for the next load.
    EXPECT_FALSE(file.load(odd));
    EXPECT_FALSE(file.load(dir.filePath("missing.udf").toStdString()));
    EXPECT_TRUE(file.load(good));
    EXPECT_EQ(file.numberOfAreas(), 2u);
}

} // namespace
