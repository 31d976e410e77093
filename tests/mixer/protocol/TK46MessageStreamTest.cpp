/*
 * Checks how the translator cuts a received byte buffer into frames and what it leaves in the
 * buffer for the next call. Frames are built by the encoder or as hexadecimal text, joined into
 * one line of bytes and fed to decode, which appends messages to a list and removes consumed bytes
 * from the buffer. The tests turn the messages into text, so that lists from different runs can be
 * compared, and look at the leftover bytes as well. The buffer carries state between calls: the
 * same vector must be passed again with new bytes added at its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>

#include "mixer/protocol/SysExTestUtil.h"
#include "mixer/protocol/TK46MessageTranslator.h"

using namespace TK46;
using namespace TK46Test;
using Pexa::Communication::AbstractMessage;

namespace {

using MessageList = std::list<AbstractMessage*>;

void append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// Takes an rvalue so a temporary message can be encoded in one expression. A refused message is
// reported by the expectation, and the bytes returned are then whatever encode left in the buffer.
std::vector<uint8_t> encoded(TK46Message&& m)
{
    TK46MessageTranslator t;
    std::vector<uint8_t> out;
    EXPECT_EQ(t.encode(m, out), 0);
    return out;
}

// A text naming a message and its fields, for comparing message lists.
std::string describe(const AbstractMessage* a)
{
    // The reference form of dynamic_cast throws for a message outside the TK46 set, so such a
    // message cannot pass as an empty description.
    const auto& m = dynamic_cast<const TK46Message&>(*a);
    std::ostringstream s;
    // The hex flag stays set on the stream, so the integer fields below are written in hexadecimal
    // too: item 300 reads 12c and a meter of -1 reads ffff. A type without a branch below is
    // described by its type number alone.
    s << std::hex << m.messageType() << ':';
    if (auto* p = message_cast<TK46WriteParamMessage>(m))
        s << p->itemNumber << '/' << p->channel << '/' << p->elementIndex << '=' << p->value;
    else if (auto* v = message_cast<TK46MeterDataIndicationMessage>(m))
        for (int16_t x : v->values) s << x << ',';
    else if (auto* f = message_cast<TK46FirmwareVersionResponseMessage>(m))
        for (auto& e : f->versions) s << e.first << '=' << e.second << ',';
    else if (auto* d = message_cast<TK46SyncResponseMessage>(m))
        s << toHex({d->data.get(), d->data.get() + d->size});
    else if (auto* x = message_cast<TK46SampleDataMessage>(m))
        s << int(x->pad) << '/' << int(x->pieceIndex) << '/' << toHex({x->data.get(), x->data.get() + x->size});
    return s.str();
}

// Takes over the messages that decode allocated: each is described, then deleted. The list is
// cleared because it would otherwise keep dangling pointers, and callers use the same list for the
// next decode.
std::vector<std::string> drain(MessageList& list)
{
    std::vector<std::string> out;
    for (AbstractMessage* m : list) {
        out.push_back(describe(m));
        delete m;
    }
    list.clear();
    return out;
}

std::vector<uint8_t> paramFrame(uint32_t item, uint32_t value)
{
    return encoded(TK46WriteParamMessage(item, 0, 0, value));
}

// What a mixer says in the first second after attach, with the faults of a real line.
std::vector<uint8_t> recordedConversation()
{
    // 300 bytes whose pattern passes 0x7F and wraps, so the packing has top bits to carry. They
    // fill 43 groups of seven, 344 packed bytes, which makes the dump longer than one 256-byte
    // piece.
    std::vector<uint8_t> chunk(300);
    for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<uint8_t>(i * 13 + 1);
    OwnedBytes dumpBytes(new uint8_t[chunk.size()]);
    std::copy(chunk.begin(), chunk.end(), dumpBytes.get());
    std::vector<uint8_t> dump = encoded(TK46WriteParamsMessage(1, std::move(dumpBytes), 300));
    std::vector<uint8_t> badDump = dump;
    // Flipping bit 6 of the checksum keeps it below 0x80, so the frame is still cut at the same F7
    // and fails by its checksum alone.
    badDump[badDump.size() - 2] ^= 0x40;
    OwnedBytes sampleBytes(new uint8_t[50]());
    sampleBytes[3] = 0xFF;

    std::vector<uint8_t> s;
    append(s, hex("01 02"));   // tail of a frame lost before attach
    append(s, hex("F7"));
    append(s, dump);
    append(s, frame("10 3E 14 02 03 7F 7F 40 00 3F 7F 00 05"));
    append(s, frame("10 3E 14 00 70 02 00 4D 41 49 4E 00 00 00 00 56 32 2E 30 30 00 00 00"));
    append(s, hex("F0 M 10 3E 14 01"));   // truncated frame: its start byte stays as a stray
    append(s, paramFrame(12, 1));
    append(s, frame("10 3E 14 00 71"));
    append(s, badDump);
    append(s, hex("F0 43 10 3E 14 01 01 00 00 01 00 00 00 00 00 00 00 00 00 05 F7")); // foreign maker
    append(s, encoded(TK46SampleDataMessage(2, 0, 50, std::move(sampleBytes), 50)));
    for (uint32_t i = 0; i < 40; ++i) append(s, paramFrame(i, i * 1000));
    append(s, hex("33"));
    append(s, frame("10 3E 14 02 03 00 00 00 00"));
    return s;
}

} // namespace

TEST(TK46MessageStream, CutsFramesAndKeepsWhatTheyLeave)
{
    const std::vector<uint8_t> param = paramFrame(300, 7);
    struct Row {
        const char* name;
        std::vector<uint8_t> received;
        size_t messages;
        std::string left;
    };
    auto cat = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> v;
        for (auto& p : parts) append(v, p);
        return v;
    };
    // Each row gives the bytes received, the number of messages and the bytes that must remain. A
    // frame runs from the nearest F0 before its F7: in F0 01 followed by a parameter change, the
    // change is cut out and F0 01 stays. When 05 F7 arrives later, the kept bytes become F0 01 05
    // F7, which is no message and is removed. A frame that fails to decode does not make decode
    // itself fail.
    const Row rows[] = {
        {"empty", {}, 0, ""},
        {"stray bytes before a frame's end", cat({hex("05 F7"), param}), 1, ""},
        {"partial frame after a frame", cat({param, hex("F0 M 10")}), 1, toHex(hex("F0 M 10"))},
        {"start without end before a frame", cat({hex("F0 01"), param}), 1, "F0 01"},
        {"kept start byte ends at a later end byte", cat({hex("F0 01"), param, hex("05 F7")}), 1, ""},
        {"no end byte yet", hex("01 02 F0 03"), 0, "01 02 F0 03"},
        {"failed frame is removed", cat({frame("10 3E 14 01 01 00"), param}), 1, ""},
    };
    TK46MessageTranslator t;
    for (const Row& row : rows) {
        std::vector<uint8_t> rx = row.received;
        MessageList list;
        EXPECT_EQ(t.decode(rx, list), 0) << row.name;
        EXPECT_EQ(drain(list).size(), row.messages) << row.name;
        EXPECT_EQ(toHex(rx), row.left) << row.name;
    }
}

TEST(TK46MessageStream, AnySplittingGivesTheSameMessages)
{
    const std::vector<uint8_t> stream = recordedConversation();
    TK46MessageTranslator t;
    std::vector<uint8_t> whole = stream;
    MessageList list;
    t.decode(whole, list);
    const std::vector<std::string> expected = drain(list);
    // dump, two meter indications, versions, 41 parameter changes, sample piece
    ASSERT_EQ(expected.size(), 46u);
    EXPECT_EQ(expected.front().substr(0, 5), "1000:");
    // The truncated frame has no end byte of its own, so it outlives the frames cut out behind it,
    // and the late stray 33 closes up against it.
    EXPECT_EQ(toHex(whole), toHex(hex("F0 M 10 3E 14 01 33")));

    std::mt19937 rng(46);
    for (int run = 0; run < 200; ++run) {
        // The session hands over receive fetches of up to 256 bytes; tests go wider.
        const size_t maxPiece = run % 4 == 0 ? 3 : run % 4 == 1 ? 256 : 2000;
        std::vector<uint8_t> rx;
        std::vector<std::string> got;
        size_t at = 0;
        while (at < stream.size()) {
            const size_t n = std::min(stream.size() - at, size_t(1) + rng() % maxPiece);
            rx.insert(rx.end(), stream.begin() + at, stream.begin() + at + n);
            at += n;
            // About a third of the pieces are left undecoded so that several pile up before a
            // call. The last piece is always decoded, or the end of the stream would be missing
            // from the comparison.
            if (rng() % 3 != 0 || at == stream.size()) {
                t.decode(rx, list);
                for (auto& s : drain(list)) got.push_back(s);
            }
        }
        ASSERT_EQ(got, expected) << "run " << run;
        ASSERT_EQ(rx, whole) << "run " << run;
    }
}

TEST(TK46MessageStream, StrayBytesAreBoundedAndDoNotBlockLaterFrames)
{
    TK46MessageTranslator t;
    MessageList list;
    std::vector<uint8_t> rx;

    // A line that never sends an end byte: the buffer is capped, not grown for good.
    std::mt19937 rng(3);
    for (int i = 0; i < 1000; ++i) {
        // The remainder stays below F0, so neither F0 nor F7 can occur in these 256000 bytes.
        for (int k = 0; k < 256; ++k) rx.push_back(static_cast<uint8_t>(rng() % 0xF0));
        t.decode(rx, list);
        ASSERT_LE(rx.size(), TK46MessageTranslator::kReceiveCap);
    }
    EXPECT_TRUE(list.empty());

    // Past the cap, a frame still arriving is kept and completes.
    const std::vector<uint8_t> param = paramFrame(1, 2);
    // The buffer is now ten bytes over the cap: filler without a start byte, then the first 10 of
    // the 22 bytes of a parameter change. The filler must go while the bytes from F0 on stay, or
    // the rest of the frame would arrive without its head.
    rx.assign(TK46MessageTranslator::kReceiveCap, 0x01);
    rx.insert(rx.end(), param.begin(), param.begin() + 10);
    t.decode(rx, list);
    EXPECT_EQ(toHex(rx), toHex({param.begin(), param.begin() + 10}));
    rx.insert(rx.end(), param.begin() + 10, param.end());
    t.decode(rx, list);
    EXPECT_EQ(drain(list), std::vector<std::string>{"1:1/0/0=2"});
    EXPECT_TRUE(rx.empty());

    // A truncated frame in front does not stop the frames behind it from arriving.
    rx = hex("F0 M 10 3E");
    // The four truncated bytes must be all that remains after each round. The messages gather in
    // the list and are counted once at the end.
    for (int i = 0; i < 5000; ++i) {
        append(rx, param);
        t.decode(rx, list);
        ASSERT_EQ(rx.size(), 4u);
    }
    EXPECT_EQ(drain(list).size(), 5000u);
}

TEST(TK46MessageStream, MessagesHandedOverInPlaceMatchTheListAndLeaveTheSameBytes)
{
    // The recorded conversation, then random lines: frames of every length of parameter
    // change, cut short, run together and mixed with stray bytes that look like frame edges.
    std::vector<std::vector<uint8_t>> streams{recordedConversation()};
    std::mt19937 rng(20);
    const std::vector<uint8_t> edges = hex("F0 F7 80 7F 00");
    for (int s = 0; s < 60; ++s) {
        std::vector<uint8_t> line;
        for (int piece = 0; piece < 80; ++piece) {
            std::vector<uint8_t> f = rng() % 2 ? paramFrame(rng() % 700, static_cast<uint32_t>(rng()))
                                               : frame("10 3E 14 01 01 00 02 2C 00 00 01 00 00 00 00 05");
            // Half of the six cases change the frame. The cut leaves at least one byte off, so F7
            // is lost; the overwrite picks an index from 1 to size - 2, so both edges survive; the
            // insertion puts one of the edge bytes in front, such as a second F0 or a lone F7.
            switch (rng() % 6) {
            case 0: f.resize(rng() % f.size()); break;           // cut short
            case 1: f[1 + rng() % (f.size() - 2)] = 0x14; break; // wrong byte somewhere
            case 2: f.insert(f.begin(), edges[rng() % edges.size()]); break;
            default: break;
            }
            append(line, f);
        }
        streams.push_back(line);
    }
    TK46MessageTranslator t;
    for (size_t s = 0; s < streams.size(); ++s) {
        std::vector<uint8_t> listed, visited;
        std::vector<std::string> fromList, fromVisit;
        size_t at = 0;
        while (at < streams[s].size()) {
            const size_t n = std::min(streams[s].size() - at, size_t(1) + rng() % 300);
            listed.insert(listed.end(), streams[s].begin() + at, streams[s].begin() + at + n);
            visited.insert(visited.end(), streams[s].begin() + at, streams[s].begin() + at + n);
            at += n;
            MessageList list;
            ASSERT_EQ(t.decode(listed, list), 0);
            for (auto& d : drain(list)) fromList.push_back(d);
            // The visitor turns the message into text during the call and keeps no reference to
            // it. Both buffers receive the same pieces, so they must agree after each call and not
            // just at the end.
            ASSERT_EQ(t.decodeEach(visited, [&](const AbstractMessage& m) { fromVisit.push_back(describe(&m)); }), 0);
            ASSERT_EQ(toHex(visited), toHex(listed)) << "stream " << s;
        }
        EXPECT_EQ(fromVisit, fromList) << "stream " << s;
        // Two empty lists would also compare equal, so at least one message must have come out.
        EXPECT_FALSE(fromList.empty());
    }
}
