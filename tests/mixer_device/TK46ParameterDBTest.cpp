/*
 * Drives a parameter database through its public calls and checks both the stored values and the
 * reports that observers get. Most tests share a fixture: a recorder listens to the database,
 * settle() empties what is already dirty, a write or recall follows, and recorder.take() is
 * compared with the exact list of key, value, source and reason. In those lists 0 marks the
 * caller's own write, 1 a recall, 2 a side effect and -1 a change without a source. One test runs
 * a second model beside the database to work out the expected reports, and the last one writes
 * from three threads.
 */
#include "mixer/device/ChangeSource.h"
#include "mixer/device/TK46ParameterDB.h"
#include "mixer/model/CsmdApi.h"
#include "mixer/model/SmdChunkLists.h"
#include "mixer/model/SmdItemTable.h"

#include "DBRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

using Pexa::ParameterKey;
using TK46::ChangeSource;
using TK46::TK46ParameterDB;

namespace {

ParameterKey key(SmdItem item, uint16_t channel = 0) { return {static_cast<uint16_t>(item), channel}; }

ParameterKey const kLevel0 = key(SmdItem::MicLevel, 0); // u8 0..127, two channels
ParameterKey const kLevel1 = key(SmdItem::MicLevel, 1);
ParameterKey const kPan0 = key(SmdItem::MicPan, 0);     // s8 -63..63
ParameterKey const kHpf = key(SmdItem::Mic1HpfFreq);    // u8 4..63, default 27
ParameterKey const kName = key(SmdItem::Mic1EqName);    // 64-element text
ParameterKey const kPair0 = key(SmdItem::MicPair, 0);
constexpr uint16_t kEmptySlot = 315;

// Goes through a C string, so the value ends at the first zero character.
RVariant text(std::string const& s) { return RVariant(s.c_str()); }

// The recorder is declared after db and so is destroyed before it. TearDown must therefore take it
// off the observer list, or db would briefly hold a pointer to a dead observer.
struct ParameterDBTest : ::testing::Test {
    void SetUp() override { db.addObserver(&recorder); }
    void TearDown() override { db.removeObserver(&recorder); }

    // Reports anything left dirty so that a test starts from a clean database.
    void settle()
    {
        // The walk hands the leftovers to the recorder, and take() then throws them away. Both
        // steps are needed: without the second, they would show up in the test's first comparison.
        db.notifyDirtyParameters(nullptr);
        recorder.take();
    }

    TK46ParameterDB db;
    DBRecorder recorder;
    // Only the address of this member matters. It is the identity that reports carry back, so a
    // test can tell its own writes from others.
    int me = 0;
    ChangeSource mine{&me, ChangeSource::Write};
};

// Numbers answer with size 4 whatever their stored width, and texts with their element count. A
// channel that is out of range makes the key invalid but still yields the item's channel count,
// while an empty slot or a number past the table yields 0 channels.
TEST_F(ParameterDBTest, DescriptorReadsFollowTheItemTable)
{
    struct Row {
        ParameterKey key;
        uint32_t type;
        uint32_t size;
        uint16_t channels;
        bool valid;
    };
    Row const rows[] = {
        {kLevel0, RVariant::UINT, 4, 2, true},
        {kPan0, RVariant::SINT, 4, 2, true},
        {kName, RVariant::STRING, 64, 1, true},
        {key(SmdItem::SoundpadName, 5), RVariant::STRING, 64, 6, true},
        {key(SmdItem::SoundpadName, 6), RVariant::INVALID, 0, 6, false}, // channel == count
        {key(SmdItem::MicLevel, 2), RVariant::INVALID, 0, 2, false},
        {key(SmdItem::Mic1HpfFreq, 1), RVariant::INVALID, 0, 1, false},
        {{kEmptySlot, 0}, RVariant::INVALID, 0, 0, false},
        {{1152, 0}, RVariant::INVALID, 0, 0, false},
        {{0xFFFF, 0}, RVariant::INVALID, 0, 0, false},
    };
    for (Row const& r : rows) {
        SCOPED_TRACE(std::to_string(r.key.item) + "/" + std::to_string(r.key.channel));
        EXPECT_EQ(db.getValueType(r.key), r.type);
        EXPECT_EQ(db.getValueSize(r.key), r.size);
        EXPECT_EQ(db.getChannelCount(r.key), r.channels);
        EXPECT_EQ(db.isValid(r.key), r.valid);
        // An invalid key is answered with an invalid value, or with ok == false on a write. The
        // write asks for notification, and the check at the end of the test shows that a refused
        // write reports nothing.
        if (!r.valid) {
            EXPECT_FALSE(db.getValue(r.key).isValid());
            EXPECT_FALSE(db.getInitialValue(r.key).isValid());
            EXPECT_FALSE(db.setValue(r.key, RVariant(1u), true, nullptr).ok);
        }
    }
    EXPECT_EQ(show(db.getMinimum(kPan0)), "s:-63");
    EXPECT_EQ(show(db.getMaximum(kPan0)), "s:63");
    EXPECT_EQ(show(db.getMaximum(kLevel0)), "u:127");
    EXPECT_EQ(show(db.getInitialValue(kHpf)), "u:27");
    EXPECT_EQ(show(db.getInitialValue(kPan0)), "s:0");
    EXPECT_EQ(show(db.getInitialValue(kName)), "t:");
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(ParameterDBTest, ANewDatabaseHoldsTheDefaultsAndAWalkOverEverySlotIsSafe)
{
    EXPECT_EQ(show(db.getValue(kHpf)), "u:27");
    EXPECT_EQ(show(db.getValue(kName)), "t:");
    // The result has one entry per key in the order asked. A bad key leaves an invalid entry in
    // its place, so callers can match values to keys by index.
    auto const values = db.getValues({kHpf, {1152, 0}, kPan0});
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(show(values[0]), "u:27");
    EXPECT_FALSE(values[1].isValid());
    EXPECT_EQ(show(values[2]), "s:0");
    // Items without dirty flags (the preset banks) answer "clean", so walks stay quiet,
    // also after such an item was written.
    settle();
    db.notifyDirtyParameters(&mine);
    EXPECT_TRUE(recorder.take().empty());
    ParameterKey const bankName = key(SmdItem::Mic1EqName_PresetOff);
    // The write asks for a report and does change the value, yet none comes, because reports are
    // built from dirty flags and this item has none.
    auto const r = db.setValue(bankName, text("bank"), true, &mine);
    EXPECT_TRUE(r.written);
    EXPECT_EQ(show(db.getValue(bankName)), "t:bank");
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(ParameterDBTest, WritingTheStoredValueReportsNothingNotEvenOtherDirtyElements)
{
    settle();
    // Leaves the pan dirty on purpose. If the next write started a walk, this element would be
    // reported with it.
    ASSERT_TRUE(db.setValue(kPan0, RVariant(5), false, nullptr).written);
    // 27 is the default and so already stored. The call succeeds with written == false and ends
    // before any dirty flag is looked at.
    auto const r = db.setValue(kHpf, RVariant(27u), true, &mine);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(ParameterDBTest, NumbersAreClippedAndReportedKeyFirstThenSideEffects)
{
    settle();
    // SINT -1 on an unsigned item is 4294967295: clipped to the maximum.
    auto r = db.setValue(kLevel0, RVariant(-1), true, &mine);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.written);
    EXPECT_EQ(show(db.getValue(kLevel0)), "u:127");
    EXPECT_EQ(recorder.take(), (std::vector<Report>{{kLevel0, "u:127", &me, 0}}));

    // Left dirty by a silent write, then the maximum again: the write "happens" but stores
    // nothing new, so only the side-effect walk reports.
    ASSERT_TRUE(db.setValue(kPan0, RVariant(-70), false, nullptr).written);
    // -70 lies below the range of -63 to 63, so the lower limit is stored. The element stays dirty
    // because the write asked for no report.
    EXPECT_EQ(show(db.getValue(kPan0)), "s:-63");
    // 200 differs from the stored 127 until it is clipped, so this does not count as writing the
    // stored value. After clipping nothing changes and the level gets no dirty flag, but the walk
    // still runs and finds the pan, which it reports without a source and as a side effect.
    r = db.setValue(kLevel0, RVariant(200u), true, &mine);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.written);
    EXPECT_EQ(recorder.take(), (std::vector<Report>{{kPan0, "s:-63", nullptr, 2}}));
}

TEST_F(ParameterDBTest, ValuesOfTheWrongKindAreRefusedAndChangeNothing)
{
    settle();
    struct Row {
        ParameterKey key;
        RVariant value;
    };
    unsigned char const bytes[] = {1, 2};
    // Numeric items refuse floats, texts, raw bytes and empty values, and the text item refuses
    // numbers. The text "5" is not converted to a number.
    Row const rows[] = {
        {kLevel0, RVariant(1.0f)}, {kLevel0, text("5")},     {kLevel0, RVariant()},
        {kPan0, RVariant(bytes, 2)}, {kName, RVariant(65u)}, {kName, RVariant(1.0f)},
    };
    for (Row const& row : rows) {
        // Read before each attempt, so the comparison holds whatever the item contains at that
        // point.
        auto const before = show(db.getValue(row.key));
        auto const r = db.setValue(row.key, row.value, true, nullptr);
        EXPECT_FALSE(r.ok) << row.key.item << " " << show(row.value);
        EXPECT_FALSE(r.written);
        EXPECT_EQ(show(db.getValue(row.key)), before);
    }
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(ParameterDBTest, TextsAreZeroFilledCutToTheItemAndReadBackWhole)
{
    settle();
    std::string const full(64, 'x');
    std::string const longer = std::string(64, 'y') + "overflow";
    struct Row {
        std::string written;
        std::string read;
    };
    // The order matters. "AB" follows 64 characters, so anything not filled with zeros would show
    // as trailing x. The third text has 72 characters and loses the last 8, and the empty one must
    // then clear a full item. A text of exactly 64 fills the item with no room for a closing zero,
    // and must still read back whole.
    Row const rows[] = {{full, full}, {"AB", "AB"}, {longer, std::string(64, 'y')}, {"", ""}};
    for (Row const& row : rows) {
        auto const r = db.setValue(kName, text(row.written), true, &mine);
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(r.written);
        EXPECT_EQ(show(db.getValue(kName)), "t:" + row.read);
        // One report per write: a text has one dirty flag, not one per character.
        EXPECT_EQ(recorder.take(), (std::vector<Report>{{kName, "t:" + row.read, &me, 0}}));
    }
}

TEST_F(ParameterDBTest, SetValuesReportsEveryChangeWithTheCallersSourceAndSkipsBadPairs)
{
    settle();
    // Two of the four pairs are bad: one has an item number past the table, the other a number for
    // a text item. They are skipped without stopping the pairs after them.
    db.setValues({{kPan0, RVariant(9)}, {{1152, 0}, RVariant(1)}, {kLevel1, RVariant(3u)}, {kName, RVariant(1u)}},
                 true, &mine);
    // Reports come in walk order, not in the order of the pairs, so the level precedes the pan.
    // Unlike setValue, every change here carries the caller's source, and none is marked as a side
    // effect.
    EXPECT_EQ(recorder.take(), (std::vector<Report>{{kLevel1, "u:3", &me, 0}, {kPan0, "s:9", &me, 0}}));

    db.setValues({{kPan0, RVariant(10)}}, false, &mine);
    EXPECT_TRUE(recorder.take().empty());
    // The silent batch left the pan dirty, so this walk picks it up. With no source given, the
    // report has a null source and reason -1.
    db.notifyDirtyParameters(nullptr);
    EXPECT_EQ(recorder.take(), (std::vector<Report>{{kPan0, "s:10", nullptr, -1}}));
}

TEST_F(ParameterDBTest, ALinkedChannelIsReportedAsASideEffect)
{
    // Pairing has to come before settle(), so that whatever the pairing itself changes is drained
    // and only the effect of the level write remains.
    ASSERT_TRUE(db.setValue(kPair0, RVariant(1u), true, nullptr).written);
    settle();
    // Only channel 0 is written, yet channel 1 takes the value too. The caller did not name that
    // element, so its report has no source and reason 2.
    db.setValue(kLevel0, RVariant(50u), true, &mine);
    EXPECT_EQ(show(db.getValue(kLevel1)), "u:50");
    EXPECT_EQ(recorder.take(),
              (std::vector<Report>{{kLevel0, "u:50", &me, 0}, {kLevel1, "u:50", nullptr, 2}}));
}

TEST_F(ParameterDBTest, ItemObserversHearTheirOwnItemOnlyAndBeforeTheOthers)
{
    ASSERT_TRUE(db.setValue(kPair0, RVariant(1u), true, nullptr).written);
    settle();
    std::vector<std::string> order;
    DBRecorder level;
    DBRecorder pan;
    level.action = [&](ParameterKey const&) { order.push_back("level"); };
    recorder.action = [&](ParameterKey const&) { order.push_back("all"); };
    db.addItemObserver(kLevel0.item, &level);
    db.addItemObserver(kPan0.item, &pan);

    // The linked channel belongs to the same item, so its side effect reaches the item too.
    db.setValue(kLevel0, RVariant(60u), true, &mine);
    EXPECT_EQ(level.take(), (std::vector<Report>{{kLevel0, "u:60", &me, 0}, {kLevel1, "u:60", nullptr, 2}}));
    EXPECT_TRUE(pan.take().empty());
    EXPECT_EQ(recorder.take().size(), 2u);
    // The order is kept per report, not per group of observers: each change goes to the item's
    // observer and then to the general one before the next change is told.
    EXPECT_EQ(order, (std::vector<std::string>{"level", "all", "level", "all"}));

    // One that leaves inside its own notification is not called again.
    pan.action = [&](ParameterKey const&) { db.removeItemObserver(kPan0.item, &pan); };
    db.setValue(kPan0, RVariant(5), true, &mine);
    db.setValue(kPan0, RVariant(6), true, &mine);
    EXPECT_EQ(pan.take(), (std::vector<Report>{{kPan0, "s:5", &me, 0}}));
    db.removeItemObserver(kLevel0.item, &level);
    // The recorder belongs to the fixture and outlives the local vector that its action writes to,
    // so the action is cleared before that vector goes away.
    recorder.action = nullptr;
    db.setValue(kLevel0, RVariant(61u), true, &mine);
    EXPECT_TRUE(level.take().empty());
}

// Covers reentry: a callback may call back into the database for writes and for changes to the
// observer list. A lock held across notifications, or a plain loop over the live list, could break
// this.
TEST_F(ParameterDBTest, ObserversMayWriteAndAddOrRemoveObserversInsideANotification)
{
    settle();
    DBRecorder late;
    recorder.action = [&](ParameterKey const& k) {
        // The nested write notifies this same recorder again, with the level's key. The test on
        // the key keeps that second call from reacting and so ends the recursion.
        if (k == kPan0) {
            // A reaction that writes another value and swaps a panel's observers.
            db.setValue(kLevel1, RVariant(40u), true, nullptr);
            db.addObserver(&late);
            db.removeObserver(&late);
            db.addObserver(&late);
        }
    };
    db.setValue(kPan0, RVariant(7), true, &mine);
    recorder.action = nullptr;
    EXPECT_EQ(show(db.getValue(kLevel1)), "u:40");
    // The nested write passed no source, so its report has reason -1 and is not counted as a side
    // effect of the pan write.
    EXPECT_EQ(recorder.take(), (std::vector<Report>{{kPan0, "s:7", &me, 0}, {kLevel1, "u:40", nullptr, -1}}));
    db.setValue(kPan0, RVariant(8), true, &mine);
    // The late observer hears 8 but not 7, so one added during a notification waits for the next
    // one. It hears 8 once, since add, remove and add leave a single registration.
    EXPECT_EQ(late.take(), (std::vector<Report>{{kPan0, "s:8", &me, 0}}));
    db.removeObserver(&late);
}

// A second model beside the database, written the same way, whose dirty flags are read by
// asking every item and channel in turn: the elements a write must report, in that order.
struct WholeImageWalk {
    // The image must stay declared before api, because members are initialised in declaration
    // order and api takes this pointer. The trailing parentheses fill the buffer with zeros.
    std::unique_ptr<uint8_t[]> image{new uint8_t[smd_GetMixerSize()]()};
    CsmdApi api{smd_GetMixerAdr(), image.get(), smd_GetMixerSize(), 1};

    // Asking for a flag also clears it, so a walk returns each dirty element once and a second
    // walk straight after finds nothing. Table slots without an item are skipped, and the last
    // item number is included.
    std::vector<ParameterKey> walk()
    {
        std::vector<ParameterKey> dirty;
        for (uint16_t number = 0; number <= SMD_MAX_ITEM_NO; ++number) {
            T_SMD_ITEM const* item = sup_mixer_smdItemTbl[number];
            uint16_t channels = 0;
            if (item == nullptr || smdFailed(api.GetChNum(item, &channels))) {
                continue;
            }
            for (uint16_t channel = 0; channel < channels; ++channel) {
                if (api.GetDirtyFlg(2, channel, item) != 0) {
                    dirty.push_back({number, channel});
                }
            }
        }
        return dirty;
    }
    // A number as the database writes it: clipped, every task told.
    void write(ParameterKey k, int32_t value)
    {
        // A negative value keeps its bit pattern: -40 is passed as 4294967256, and the item's own
        // type decides how it is read.
        uint32_t bits = static_cast<uint32_t>(value);
        api.SetItemData(1, 6, 0, &bits, sup_mixer_smdItemTbl[k.item], k.channel);
    }
    // The key first when the write left it dirty, then everything else, as setValue tells.
    std::vector<ParameterKey> setValue(ParameterKey k, int32_t value)
    {
        write(k, value);
        std::vector<ParameterKey> expected;
        // This query takes the key's flag, so the walk below does not list the key a second time.
        // A write that changed nothing leaves no flag, and the key is then left out.
        if (api.GetDirtyFlg(2, k.channel, sup_mixer_smdItemTbl[k.item]) != 0) {
            expected.push_back(k);
        }
        for (ParameterKey const& other : walk()) {
            expected.push_back(other);
        }
        return expected;
    }
};

std::vector<ParameterKey> keysOf(std::vector<Report> const& reports)
{
    std::vector<ParameterKey> keys;
    for (Report const& r : reports) {
        keys.push_back(r.key);
    }
    return keys;
}

// Turns keys into readable text so that a failed comparison shows item names. It looks up each
// item without a null check, so it may only be given keys whose item exists.
std::string names(std::vector<ParameterKey> const& keys)
{
    std::string out;
    for (ParameterKey const& k : keys) {
        out += std::string(sup_mixer_smdItemTbl[k.item]->Name) + "/" + std::to_string(k.channel) + " ";
    }
    return out;
}

TEST_F(ParameterDBTest, AWriteReportsExactlyWhatAWalkOfTheWholeImageFinds)
{
    WholeImageWalk twin;
    settle();
    // Drops the flags the new model starts with, as settle() does for the database. Both sides
    // must start clean, or the first row would differ.
    twin.walk();
    struct Row {
        char const* what;
        SmdItem item;
        uint16_t channel;
        int32_t value;
    };
    // In order: each row starts from what the rows before left.
    Row const rows[] = {
        {"a plain level", SmdItem::MicLevel, 0, 90},
        {"clipped", SmdItem::MicLevel, 0, 500},
        {"the stored value again", SmdItem::MicLevel, 0, 127},
        {"pairing copies the strip and the effects", SmdItem::MicPair, 1, 1},
        {"a linked channel follows", SmdItem::MicLevel, 1, 20},
        {"a paired strip edit follows onto the other strip", SmdItem::Mic1CompThreshold, 0, 23},
        {"a paired effect edit follows onto the other effect", SmdItem::Echo1Level, 0, 50},
        {"from the second strip onto the first", SmdItem::Mic2CompEqOnf, 0, 1},
        {"a reverb type loads its preset values", SmdItem::Echo1RevType, 0, 3},
        {"a preset loads a whole strip", SmdItem::Preset1Onf, 0, 1},
        {"an edit after a preset load", SmdItem::Mic1HpfFreq, 0, 40},
        {"unpairing", SmdItem::MicPair, 0, 0},
        {"an unpaired level stays on its channel", SmdItem::MicLevel, 1, 33},
        {"a system switch", SmdItem::SystemEcho1MuteSafe, 0, 1},
        {"a pan on the last channel", SmdItem::MicPan, 1, -40},
    };
    for (Row const& row : rows) {
        ParameterKey const k = key(row.item, row.channel);
        std::vector<ParameterKey> const expected = twin.setValue(k, row.value);
        db.setValue(k, RVariant(row.value), true, &mine);
        std::vector<ParameterKey> const got = keysOf(recorder.take());
        // The joined names compare the order as well as the set of elements. The values themselves
        // are not compared here.
        EXPECT_EQ(names(got), names(expected)) << row.what;
    }

    // A write without a report leaves its elements for the next walk, together with a
    // recalled chunk's.
    WholeImageWalk other;
    other.write(kPan0, -12);
    other.write(kHpf, 60);
    uint32_t size = 0;
    T_FILE_ITEM const* list = smd_model_GetChunkItems("Comm");
    ASSERT_NE(list, nullptr);
    // The first call gives the size needed and the second fills a buffer of that size, so both
    // must be given the same version and item list.
    other.api.GetCnvFileDataSize(&size, SMD_FORMAT_VERSION, list, 0xFFFF);
    std::vector<uint8_t> chunk(size);
    other.api.GetCnvFileData(chunk.data(), size, "Comm", 0, SMD_FORMAT_VERSION, list, 0xFFFF);
    // Both sides get the same silent write and then the same recall, with no walk between, so the
    // flags of the two steps add up.
    twin.write(kLevel0, 3);
    db.setValue(kLevel0, RVariant(3u), false, nullptr);
    ASSERT_FALSE(smdFailed(
        twin.api.RecallFileData(chunk.data(), static_cast<uint32_t>(chunk.size()), "Comm", 6, 0xFFFF, 0)));
    ASSERT_TRUE(db.recallChunkData(chunk, "Comm", nullptr));
    std::vector<ParameterKey> const expected = twin.walk();
    // Keeps the comparison below from passing on two empty or nearly empty lists.
    EXPECT_GT(expected.size(), 2u);
    db.notifyDirtyParameters(&mine);
    EXPECT_EQ(names(keysOf(recorder.take())), names(expected));
    db.notifyDirtyParameters(&mine);
    EXPECT_TRUE(recorder.take().empty());
}

// Notes the name and size of each recalled chunk, but not its bytes, together with the source
// pointer exactly as it arrived.
struct ChunkRecorder : TK46::ITK46ParameterDBObserver {
    void onChunkDataLoaded(char const* name, std::vector<uint8_t> const& data, void* source) override
    {
        calls.push_back(std::string(name) + ":" + std::to_string(data.size()));
        sources.push_back(source);
    }
    std::vector<std::string> calls;
    std::vector<void*> sources;
};

TEST_F(ParameterDBTest, AChunkRecalledElsewhereCarriesTheValuesAndLeavesThemDirtyForTheNextWalk)
{
    // This second database has no observers, so its two values are written silently and travel
    // only inside the chunk.
    TK46ParameterDB source;
    source.setValue(kPan0, RVariant(-12), false, nullptr);
    source.setValue(kName, text("Lead vocal"), false, nullptr);
    std::vector<uint8_t> const chunk = source.getChunkData("Comm");
    ASSERT_FALSE(chunk.empty());

    settle();
    ChunkRecorder chunks;
    db.chunkObservers().add(&chunks);
    EXPECT_TRUE(db.recallChunkData(chunk, "Comm", &mine));
    EXPECT_EQ(chunks.calls, (std::vector<std::string>{"Comm:" + std::to_string(chunk.size())}));
    // Chunk observers get the address of the ChangeSource itself, whereas parameter reports carry
    // the pointer stored inside it.
    EXPECT_EQ(chunks.sources, (std::vector<void*>{&mine}));
    EXPECT_EQ(show(db.getValue(kPan0)), "s:-12");
    EXPECT_EQ(show(db.getValue(kName)), "t:Lead vocal");
    // A recall tells the chunk observers only. The parameter observers hear nothing until someone
    // asks for a walk, which also chooses the source and reason they see.
    EXPECT_TRUE(recorder.take().empty());

    ChangeSource report{&me, ChangeSource::Recall};
    db.notifyDirtyParameters(&report);
    auto const reports = recorder.take();
    // Looks for the two changed elements without fixing their position or the number of reports.
    EXPECT_NE(std::find(reports.begin(), reports.end(), Report{kPan0, "s:-12", &me, 1}), reports.end());
    EXPECT_NE(std::find(reports.begin(), reports.end(), Report{kName, "t:Lead vocal", &me, 1}), reports.end());
    // Unchanged elements are not reported.
    for (Report const& r : reports) {
        EXPECT_NE(r.key, kHpf);
    }
    db.chunkObservers().remove(&chunks);
}

TEST_F(ParameterDBTest, UnknownChunksAndBadDataFailWithoutTellingAnyone)
{
    ChunkRecorder chunks;
    db.chunkObservers().add(&chunks);
    EXPECT_TRUE(db.getChunkData("NoSuchChunk").empty());
    // Chunk names are case sensitive: "Comm" exists, "comm" does not.
    EXPECT_TRUE(db.getChunkData("comm").empty());
    std::vector<uint8_t> const good = db.getChunkData("FX1Lib");
    ASSERT_FALSE(good.empty());
    std::vector<uint8_t> const garbage(100, 0x41);
    // The range takes the first 20 bytes, so the chunk has to be at least that long.
    std::vector<uint8_t> const truncated(good.begin(), good.begin() + 20);
    EXPECT_FALSE(db.recallChunkData({}, "FX1Lib", nullptr));
    EXPECT_FALSE(db.recallChunkData(garbage, "FX1Lib", nullptr));
    EXPECT_FALSE(db.recallChunkData(truncated, "FX1Lib", nullptr));
    EXPECT_FALSE(db.recallChunkData(good, "FX2Lib", nullptr)); // no chunk of that name inside
    EXPECT_TRUE(chunks.calls.empty());
    // The same bytes that failed under another name succeed under their own, so the earlier
    // refusals came from the arguments and left the database usable.
    EXPECT_TRUE(db.recallChunkData(good, "FX1Lib", nullptr));
    EXPECT_EQ(chunks.calls.size(), 1u);
    db.chunkObservers().remove(&chunks);
}

TEST_F(ParameterDBTest, WritersOnSeveralThreadsSeeEveryChangeOnce)
{
    settle();
    constexpr int kRounds = 300;
    auto writer = [&](ParameterKey k, int base) {
        for (int i = 0; i < kRounds; ++i) {
            // The value alternates, for example 10, 11, 10, so every write differs from the one
            // before it. A repeated value would produce no report and spoil the count.
            db.setValue(k, RVariant(base + i % 2), true, nullptr);
            (void)db.getValues({kLevel0, kPan0, kName});
        }
    };
    std::thread a(writer, kLevel0, 10);
    std::thread b(writer, kPan0, -30);
    std::thread c([&] {
        for (int i = 0; i < kRounds; ++i) {
            db.setValue(kName, text(i % 2 ? "odd" : "even"), true, nullptr);
        }
    });
    a.join();
    b.join();
    c.join();
    auto const reports = recorder.take();
    // Three writers with 300 changes each must give 900 reports. Fewer would mean a lost change,
    // more a change told twice.
    EXPECT_EQ(reports.size(), 3u * kRounds);
    for (Report const& r : reports) {
        // Reason 2 would mean that one thread's walk had picked up another thread's fresh write as
        // its own side effect. A write and the collection of its dirty elements must therefore act
        // as one step.
        EXPECT_EQ(r.reason, -1);
    }
}

} // namespace
