// The command manager over a fake bulk driver in front of the simulated mixer's loader,
// with short waits: the conversation from the versions to the last checksum, its retries and
// its failures.
#include "FakeBulkDriver.h"

#include "firmware/legacy/CommandManager.h"

#include "UdfGenerator.h"
#include "sim/tk46/SimUsbDevice.h"
#include "transport_session/SimDriver.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace FirmUpdate;
using legacy_test::FakeBulkDriver;

namespace {

// Milliseconds. It is the most a wait may take, since qWaitFor returns as soon as its condition
// holds, so a large value costs time only when a test fails.
constexpr int kLong = 60000;

// The area covers consecutive sectors from first. With 64-byte sectors and 16-byte packets each
// sector takes 4 packets, which is where the packet totals in the tests come from: 3 sectors give
// 12.
UdfGen::Area area(const char* name, uint32_t first, uint32_t sectors, uint32_t seed)
{
    UdfGen::Area a;
    a.name = name;
    a.sectorSize = 64;
    a.packetSize = 16;
    for (uint32_t k = 0; k < sectors; ++k) a.sectors.push_back(first + k);
    a.seed = seed;
    return a;
}

QByteArray file(std::vector<UdfGen::Area> areas)
{
    UdfGen::Geometry g;
    g.areas = std::move(areas);
    const UdfGen::Bytes b = UdfGen::build(g);
    // The constructor copies the bytes, so the result outlives b.
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

// timeUnit scales the times of the erase and program steps: a wait of 100 + 100 units lasts 2000
// ms here and 20000 ms with a unit of 100. A test that needs another wait changes its own copy of
// the result.
CommandManager::Timings fast()
{
    CommandManager::Timings t;
    t.firmwareVersion = t.metadata = t.setTargetSector = t.updateData = t.allMetadata = 3000;
    t.sectorStatus = t.checksum = 3000;
    t.enterUpdateMode = 20000;
    t.timeUnit = 10;
    t.portSearchInterval = 100;
    t.portSearchCount = 100;
    t.modelNameInterval = 300;
    t.modelNameCount = 30;
    t.rebootDelay = 100;
    t.answerDelay = 0;
    return t;
}

// Records what the client hears and answers retry questions as told.
struct Client {
    explicit Client(CommandManager& m) : m(m)
    {
        QObject::connect(&m, &CommandManager::commandRequest, &m, [this](int c) { requests.push_back(c); });
        // commandDone has two overloads. This one is the plain report of an outcome. The one
        // connected below asks a question and expects an answer through its pointer.
        QObject::connect(&m, qOverload<bool, int>(&CommandManager::commandDone), &m,
                         [this](bool error, int c) { outcomes.push_back({error, c}); });
        QObject::connect(&m, qOverload<bool, int, int*>(&CommandManager::commandDone), &m,
                         [this](bool, int, int* result) {
                             // The answer must be written while the signal is still being emitted,
                             // so this relies on a direct call in the emitting thread. With no
                             // retries left the result is not touched and the value the manager
                             // put there stands.
                             if (retriesLeft > 0) {
                                 --retriesLeft;
                                 *result = 1;
                             }
                         });
        QObject::connect(&m, &CommandManager::progressValueChanged, &m, [this](int v) { progress.push_back(v); });
    }
    // Looks for the exact pair, so a false result for (false, c) does not mean that c failed.
    // Outcomes pile up until a test clears them, and an old one satisfies a new wait at once.
    bool heard(bool error, int cmd) const
    {
        return std::find(outcomes.begin(), outcomes.end(), std::make_pair(error, cmd)) != outcomes.end();
    }
    // Counts repeated sends too, so a command given up after three tries counts 3.
    int requested(int cmd) const { return int(std::count(requests.begin(), requests.end(), cmd)); }
    // The first command sent after the versions of the update connection.
    int firstAfterVersions() const
    {
        // The search runs backwards to find the last version request. In reverse order it - 1 is
        // the request made just after it: for versions, metadata, target sector it yields
        // metadata. If the version request is the last one, or nothing was requested, the result
        // is 0.
        auto it = std::find(requests.rbegin(), requests.rend(), int(CmdFirmwareVersion));
        return it == requests.rbegin() ? 0 : *(it - 1);
    }

    CommandManager& m;
    std::vector<int> requests;
    std::vector<std::pair<bool, int>> outcomes;
    std::vector<int> progress;
    int retriesLeft = 0;
};

// Each test gets a fresh simulated mixer. A mangle or a fault has to be set before start(),
// because start() already runs the conversation; finished() then waits for its end and the test
// looks at what the client recorded.
class LegacyCommandManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        TK46Sim::SimConfig config;
        // Generated files carry V2.00, so both areas differ from the mixer and get flagged. An
        // area missing from this list would not be flagged.
        config.versions = {{"MAIN", "V1.00"}, {"SoundPad", "V1.00"}};
        driver = std::make_unique<FakeBulkDriver>(config);
    }
    void TearDown() override
    {
        // Users go before what they use: the client refers to the manager, and the manager holds
        // the driver's bulk pointer, which dies with the driver.
        client.reset();
        manager.reset();
        driver.reset();
    }

    // Opens the port, hears the versions, flags the areas and starts the update.
    void start(const QByteArray& bytes, CommandManager::Timings timings = fast())
    {
        manager = std::make_unique<CommandManager>(driver->bulk(), timings);
        client = std::make_unique<Client>(*manager);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test body
        // still runs on after it.
        ASSERT_TRUE(manager->createUpdateData(bytes));
        manager->startTask(0);
        // The flags are worked out from the versions the mixer reported, so this wait has to come
        // before calc_update_area_and_update_mode(), and the flags have to be set before task 1
        // starts sending.
        ASSERT_TRUE(QTest::qWaitFor([&] { return client->heard(false, CmdFirmwareVersion); }, kLong));
        manager->calc_update_area_and_update_mode();
        manager->startTask(1);
    }
    bool finished()
    {
        // Stops at the first error of any command as well as at the checksum's success, so true
        // only means that the update is over. Callers must still check which of the two they got.
        return QTest::qWaitFor([&] {
            return client->heard(false, CmdChecksum) ||
                   std::any_of(client->outcomes.begin(), client->outcomes.end(), [](auto o) { return o.first; });
        }, kLong);
    }
    void expectFlashHolds(const std::vector<UdfGen::Area>& areas)
    {
        for (const auto& a : areas) {
            const UdfGen::Bytes image = UdfGen::image(a);
            for (size_t k = 0; k < a.sectors.size(); ++k) {
                const auto flash = driver->engine.sector(a.sectors[k]);
                // Sector k is compared with the image bytes from k * sectorSize: for an area
                // starting at sector 10, sector 11 must hold bytes 64 to 127. An empty sector
                // would pass std::equal with nothing to compare, so the size is checked as well.
                EXPECT_TRUE(std::equal(flash.begin(), flash.end(), image.begin() + long(k * a.sectorSize)) &&
                            flash.size() == a.sectorSize)
                    << a.name << " sector " << a.sectors[k];
            }
        }
    }
    // Sets the result byte of every answer with this code in the short form (…70 code rr…),
    // or in the bulk form when bulk is true (…00 70 code rr…).
    void failAnswers(uint8_t code, bool bulk = false)
    {
        driver->setMangle([code, bulk](std::vector<uint8_t>& bytes) {
            // i + 10 is the farthest byte either form touches, so the bound keeps all the indexes
            // below inside the delivery. The third byte of a frame tells the forms apart, 0x10 for
            // short and 0x00 for bulk, and the code and result sit two bytes later in the bulk
            // form.
            for (size_t i = 0; i + 10 < bytes.size(); ++i) {
                if (bytes[i] != 0xF0) continue;
                if (!bulk && bytes[i + 2] == 0x10 && bytes[i + 7] == code) bytes[i + 8] = 1;
                if (bulk && bytes[i + 2] == 0x00 && bytes[i + 9] == code) bytes[i + 10] = 1;
            }
        });
    }

    std::unique_ptr<FakeBulkDriver> driver;
    std::unique_ptr<CommandManager> manager;
    std::unique_ptr<Client> client;
};

TEST_F(LegacyCommandManager, OneAreaStartsWithItsMetadataAndEndsInTheFlash)
{
    const std::vector<UdfGen::Area> areas = {area("MAIN", 10, 3, 5)};
    start(file(areas));
    ASSERT_TRUE(finished());
    EXPECT_TRUE(client->heard(false, CmdChecksum));
    EXPECT_FALSE(manager->updateMode());
    // A single flagged area goes straight to its own metadata, without the request for all
    // metadata and without update mode. The two-area test below checks the other route.
    EXPECT_EQ(client->firstAfterVersions(), CmdMetadata);
    EXPECT_EQ(client->requested(CmdAllMetadata), 0);
    EXPECT_EQ(client->requested(CmdEraseAndProgram), 3);
    ASSERT_FALSE(client->progress.empty());
    EXPECT_EQ(client->progress.back(), 12) << "3 sectors of 4 packets";
    expectFlashHolds(areas);
    // The data packets of each sector are numbered from 1.
    int firstPacket = -1;
    for (const auto& f : driver->hostFrames()) {
        // Picks the first data packet the host sent: third byte 0x00, command byte 0x05 at index
        // 9, packet number at index 12. The size test keeps those reads inside shorter frames, and
        // firstPacket stays -1 if no frame matches, so the check then fails.
        if (f.size() > 13 && f[2] == 0x00 && f[9] == 0x05) {
            firstPacket = f[12];
            break;
        }
    }
    EXPECT_EQ(firstPacket, 1);
}

TEST_F(LegacyCommandManager, TwoAreasStartWithAllMetadataAndASoundPadAreaIsErasedThenProgrammed)
{
    const std::vector<UdfGen::Area> areas = {area("MAIN", 10, 2, 5), area("SoundPad", 30, 2, 6)};
    start(file(areas));
    ASSERT_TRUE(finished());
    EXPECT_TRUE(client->heard(false, CmdChecksum));
    EXPECT_TRUE(manager->updateMode());
    EXPECT_EQ(client->firstAfterVersions(), CmdAllMetadata);
    EXPECT_EQ(client->requested(CmdMetadata), 2);
    // The area decides how a sector is written: MAIN sectors take one combined erase-and-program
    // command, SoundPad sectors an erase and then a program. With 2 sectors in each area, every
    // one of these counts is 2.
    EXPECT_EQ(client->requested(CmdEraseAndProgram), 2) << "the MAIN sectors";
    EXPECT_EQ(client->requested(CmdErase), 2) << "the SoundPad sectors";
    EXPECT_EQ(client->requested(CmdProgram), 2);
    EXPECT_EQ(client->requested(CmdChecksum), 2);
    EXPECT_EQ(client->progress.back(), manager->packetTotal());
    EXPECT_EQ(driver->engine.counts().refused, 0u);
    expectFlashHolds(areas);

    // The reboot brings the mixer back on the new versions.
    client->outcomes.clear();
    manager->startTask(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->heard(false, CmdFirmwareVersion); }, kLong));
    const auto v = manager->versions();
    EXPECT_TRUE(v.contains(qMakePair(QString("MAIN"), QString("V2.00"))));
    manager->calc_update_area_and_update_mode();
    // The flags are computed again from the versions read after the reboot. MAIN and SoundPad now
    // match the file, so nothing is left to update.
    EXPECT_FALSE(manager->isUpdateProg());
}

TEST_F(LegacyCommandManager, ARefusedTargetSectorIsTriedThreeTimesThenReported)
{
    // The mangle marks every answer with this code, those to the repeats as well, so no try can
    // succeed. The exact count of 3 sends covers both giving up too early and repeating without
    // end.
    failAnswers(0x03);
    start(file({area("MAIN", 10, 2, 5)}));
    ASSERT_TRUE(finished());
    EXPECT_TRUE(client->heard(true, CmdSetTargetSector));
    EXPECT_EQ(client->requested(CmdSetTargetSector), 3);
    EXPECT_EQ(client->requested(CmdUpdateData), 0);
}

TEST_F(LegacyCommandManager, SpentRetriesAreReportedAsFailures)
{
    struct Row {
        int command;
        uint8_t code;
        bool bulk;
        const char* area;
    };
    // A code alone does not name a command: 0x06 is the bulk answer to update data in the first
    // row and the short answer to program in the last. The area name picks the route, since only
    // SoundPad sends separate erase and program commands.
    for (const Row& row : {Row{CmdUpdateData, 0x06, true, "MAIN"}, Row{CmdEraseAndProgram, 0x07, false, "MAIN"},
                           Row{CmdErase, 0x05, false, "SoundPad"}, Row{CmdProgram, 0x06, false, "SoundPad"}}) {
        SCOPED_TRACE(row.command);
        // gtest has already called SetUp once, so each row first tears down the earlier set.
        // Calling SetUp alone would replace the driver while the old manager still held its bulk
        // pointer.
        TearDown();
        SetUp();
        failAnswers(row.code, row.bulk);
        start(file({area(row.area, 10, 1, 5)}));
        ASSERT_TRUE(finished());
        EXPECT_TRUE(client->heard(true, row.command));
        EXPECT_EQ(client->requested(row.command), 3);
        EXPECT_FALSE(client->heard(false, CmdChecksum));
    }
}

TEST_F(LegacyCommandManager, AnswerOfTheWrongLengthIsAFailureNeverASuccess)
{
    // The checksum verdict with a byte too many.
    driver->setMangle([](std::vector<uint8_t>& bytes) {
        std::vector<uint8_t> out;
        for (size_t i = 0; i < bytes.size(); ++i) {
            // Matches the end of a 10-byte short frame: 0xF0 nine bytes back, 0x10 as its third
            // byte, code 0x09 just before the result. The extra 0x00 goes in before 0xF7 and makes
            // 11 bytes. The result byte itself stays as sent, so only a check of the length can
            // turn this answer into a failure.
            const bool verdictEnd = i >= 9 && bytes[i] == 0xF7 && bytes[i - 9] == 0xF0 && bytes[i - 7] == 0x10 &&
                                    bytes[i - 2] == 0x09;
            if (verdictEnd) out.push_back(0x00);
            out.push_back(bytes[i]);
        }
        bytes.swap(out);
    });
    start(file({area("MAIN", 10, 1, 5)}));
    ASSERT_TRUE(finished());
    EXPECT_TRUE(client->heard(true, CmdChecksum));
    EXPECT_FALSE(client->heard(false, CmdChecksum));
}

TEST_F(LegacyCommandManager, UpdateModeAnnouncedBeforeTheModelNameFailsAndTheClientCanStartAgain)
{
    TK46Sim::SimFlashFaults faults;
    faults.updateModeFirst = true;
    driver->engine.setFaults(faults);
    manager = std::make_unique<CommandManager>(driver->bulk(), fast());
    client = std::make_unique<Client>(*manager);
    // The first failure is answered with 1 and the update starts over. The second finds no retries
    // left and ends it, so two failures and two requests for update mode are expected.
    client->retriesLeft = 1;
    ASSERT_TRUE(manager->createUpdateData(file({area("MAIN", 10, 1, 5)})));
    manager->startTask(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->heard(false, CmdFirmwareVersion); }, kLong));
    manager->startTask(1);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // heard() cannot tell one failure from two, so the wait counts them.
        return std::count(client->outcomes.begin(), client->outcomes.end(), std::make_pair(true, int(CmdModelName))) == 2;
    }, kLong));
    EXPECT_EQ(client->requested(CmdEnterUpdateMode), 2) << "the client's answer started the update again";
    EXPECT_EQ(client->requested(CmdMetadata), 0);
}

TEST_F(LegacyCommandManager, EraseAndProgramWaitsForTheSectorsTimes)
{
    TK46Sim::SimFlashFaults faults;
    faults.silentAfter = 16; // no answer to erase-and-program
    driver->engine.setFaults(faults);
    CommandManager::Timings t = fast();
    t.timeUnit = 100;
    start(file({area("MAIN", 10, 1, 5)}), t);
    // The command gets no answer, so no outcome would be reported in time. The test watches the
    // state instead and reads the wait while it is still running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->processState() == CmdEraseAndProgram; }, kLong));
    EXPECT_EQ(manager->pendingWait(), 20000) << "(100 + 100) x 100 ms";
}

TEST(LegacyVersions, VersionsParseAsTheMainUpdaterDoes)
{
    struct Row {
        const char* text;
        bool parses;
        int major, minor;
    };
    // The prefix may be V, v or absent, and a third number is ignored. The major number is kept in
    // one byte, so 300 becomes 300 - 256 = 44. Digits are needed on both sides of the first dot,
    // which is why V2 and V.1 fail.
    for (const Row& r : {Row{"V2.00", true, 2, 0}, Row{"V12.03", true, 12, 3}, Row{"v1.5", true, 1, 5},
                         Row{"3.10.1", true, 3, 10}, Row{"V300.1", true, 44, 1}, Row{"V2", false, 0, 0},
                         Row{"Vx.00", false, 0, 0}, Row{"", false, 0, 0}, Row{"V.1", false, 0, 0}}) {
        int ma = -1, mi = -1;
        EXPECT_EQ(CommandManager::getVersionNumber(r.text, &ma, &mi), r.parses) << r.text;
        if (r.parses) {
            EXPECT_EQ(ma, r.major) << r.text;
            EXPECT_EQ(mi, r.minor) << r.text;
        }
    }
}

TEST(LegacyVersions, AreasAreFlaggedUnlessTheMixerReportsTheSameVersion)
{
    struct Row {
        const char* reported;
        bool flagged;
    };
    // The file holds V2.00 and any difference flags the area, even a newer mixer at V3.00. A
    // version that does not parse, such as V2 or an empty text, counts as different too.
    for (const Row& r : {Row{"V2.00", false}, Row{"V1.20", true}, Row{"V3.00", true}, Row{"V12.00", true},
                         Row{"V2", true}, Row{"", true}}) {
        TK46Sim::SimConfig config;
        config.versions = {{"MAIN", r.reported}};
        FakeBulkDriver d(config);
        CommandManager m(d.bulk(), fast());
        // Declared after the manager and the driver, so it is destroyed before them, in the same
        // order as the fixture's TearDown.
        Client c(m);
        ASSERT_TRUE(m.createUpdateData(file({area("MAIN", 10, 1, 5), area("BOOT", 20, 1, 6)})));
        m.startTask(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.heard(false, CmdFirmwareVersion); }, kLong));
        m.calc_update_area_and_update_mode();
        const auto& areas = m.updateFile().data()->areas;
        EXPECT_EQ(areas[0]->update, r.flagged) << r.reported;
        EXPECT_FALSE(areas[1]->update) << "an area the mixer does not report is never written";
    }
}

} // namespace

// ---- the real road: the plug-in loader finds the stand-in driver, whose simulated TK46
// leaves the bus and comes back in update mode and after the reboot.

namespace {

// The driver is loaded once for the whole suite and the proxy is finalized after the last test, so
// these tests share it and plug in mixers under different names.
class LegacyOverTheStandInDriver : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(transport_test::loadSimDriver()); }
    static void TearDownTestSuite() { USBBULK::UsbBulkProxy::instance().finalize(); }
};

TEST_F(LegacyOverTheStandInDriver, AWholeUpdateOfAGeneratedFile)
{
    const std::vector<UdfGen::Area> areas = {area("MAIN", 10, 2, 5), area("SoundPad", 30, 1, 6)};
    QTemporaryDir dir;
    const QString path = dir.filePath("update.udf");
    UdfGen::Geometry g;
    g.areas = areas;
    ASSERT_TRUE(UdfGen::writeFile(path.toStdString(), UdfGen::build(g)));

    // The mixer keeps a pointer to this engine, so the engine is declared first and outlives it.
    TK46Sim::SimFlashEngine engine(1);
    TK46Sim::SimConfig config;
    config.versions = {{"MAIN", "V1.00"}, {"SoundPad", "V1.00"}};
    TK46Sim::SimUsbDevice mixer(transport_test::sim(), "tk46-legacy-1", config);
    mixer.mixer().setUpdateEngine(&engine);
    mixer.setRestartPresence(200);
    ASSERT_TRUE(mixer.plug());

    CommandManager manager;
    ASSERT_TRUE(manager.isDriverInstalled());
    Client client(manager);
    ASSERT_TRUE(manager.createUpdateData(path));
    // The driver lists a device shortly after it is plugged.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Each round forgets the last search failure and tries again. The check right after
        // startTask(0) relies on a failed port search being reported before that call returns.
        client.outcomes.clear();
        manager.startTask(0);
        return !client.heard(true, CmdSearchPort);
    }, kLong));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.heard(false, CmdFirmwareVersion); }, kLong));
    manager.calc_update_area_and_update_mode();
    ASSERT_TRUE(manager.updateMode());

    manager.startTask(1);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return client.heard(false, CmdChecksum) ||
               std::any_of(client.outcomes.begin(), client.outcomes.end(), [](auto o) { return o.first; });
    }, 120000));
    ASSERT_TRUE(client.heard(false, CmdChecksum));
    // One restart so far, the one into update mode. The reboot of task 2 adds the second, checked
    // at the end.
    EXPECT_EQ(mixer.restarts(), 1u);
    for (int step : {CmdEnterUpdateMode, CmdAllMetadata, CmdMetadata, CmdSetTargetSector, CmdUpdateData,
                     CmdSectorStatus, CmdEraseAndProgram, CmdErase, CmdProgram, CmdChecksum})
        EXPECT_GT(client.requested(step), 0) << step;
    // 3 sectors of 4 packets, so the last progress value is 12.
    EXPECT_EQ(client.progress.back(), manager.packetTotal());
    EXPECT_EQ(engine.counts().refused, 0u);
    for (const auto& a : areas) {
        const UdfGen::Bytes image = UdfGen::image(a);
        for (size_t k = 0; k < a.sectors.size(); ++k) {
            const auto flash = engine.sector(a.sectors[k]);
            EXPECT_TRUE(flash.size() == a.sectorSize &&
                        std::equal(flash.begin(), flash.end(), image.begin() + long(k * a.sectorSize)))
                << a.name << " sector " << a.sectors[k];
        }
    }

    client.outcomes.clear();
    manager.startTask(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.heard(false, CmdFirmwareVersion); }, 120000));
    EXPECT_EQ(mixer.restarts(), 2u);
    EXPECT_TRUE(manager.versions().contains(qMakePair(QString("MAIN"), QString("V2.00"))));
}

TEST_F(LegacyOverTheStandInDriver, ACorruptFileIsRefusedBeforeAnythingIsSent)
{
    TK46Sim::SimConfig config;
    TK46Sim::SimUsbDevice mixer(transport_test::sim(), "tk46-legacy-2", config);
    // The mixer is plugged in, so a missing device cannot be the reason why no command was
    // requested.
    ASSERT_TRUE(mixer.plug());
    CommandManager manager;
    Client client(manager);
    const UdfGen::Bytes bad = UdfGen::variant(UdfGen::Variant::AreaIntoTrailer);
    EXPECT_FALSE(manager.createUpdateData(QByteArray(reinterpret_cast<const char*>(bad.data()), qsizetype(bad.size()))));
    EXPECT_FALSE(manager.isUpdateProg());
    EXPECT_EQ(manager.packetTotal(), 0);
    EXPECT_TRUE(client.requests.empty());
}

} // namespace
