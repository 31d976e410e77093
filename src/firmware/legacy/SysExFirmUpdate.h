#pragma once
// The older update library's system-exclusive frames: the 7-bit number and packing
// routines, the builders of its commands (request, parameter change and bulk dump forms)
// and the parsers that turn the mixer's answers into command notifications.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

namespace FirmUpdate {

// The library's command numbers.
enum Command : int {
    CmdFirmwareVersion = 1,
    CmdEnterUpdateMode = 2,
    CmdSearchPort = 3,
    CmdModelName = 4,
    CmdMetadata = 5,
    CmdSetTargetSector = 6,
    CmdUpdateData = 7,
    CmdSectorStatus = 8,
    CmdEraseAndProgram = 9,
    CmdChecksum = 10,
    CmdReboot = 11,
    CmdAllMetadata = 12,
    CmdErase = 13,
    CmdProgram = 14,
};

// What a frame builder sends through and a parser reports to (the command manager).
class CommandSink {
public:
    virtual ~CommandSink() = default;
    virtual bool output(const QByteArray& frame) = 0;
    virtual void notify(int command, const uint8_t* frame, int length) = 0;
};

// The numbers a command carries.
struct CommandData {
    uint16_t sector = 0;
    uint32_t size = 0;
    uint8_t checksum = 0;
    uint16_t packet = 0;     // update data: counted from 1
    QByteArray bytes;        // metadata: the area header; update data: the packet
    QList<QByteArray> headers; // all metadata: every header, packed one by one
};

// Packs seven bytes into eight (top bits last, the first byte's as 0x40); a short last group
// is padded with zeros. False on empty input.
bool convertTo7bit(const uint8_t* in, int length, QByteArray& out);
// (-sum of frame[first..last]) & 0x7F; 0 for an invalid range.
uint8_t calcCheckSum(const uint8_t* frame, int length, int first, int last);
void translateUint8(QByteArray& out, uint8_t value);
void translateUint16_FirmUpdate(QByteArray& out, uint16_t value);
void translateUint32_FirmUpdate(QByteArray& out, uint32_t value);
// Read 7-bit groups back, advancing `p` and lowering `remaining`; false when too few remain.
bool getUint8(const uint8_t*& p, int& remaining, uint8_t& value);
bool getUint16_FirmUpdate(const uint8_t*& p, int& remaining, uint16_t& value);
bool getUint32_FirmUpdate(const uint8_t*& p, int& remaining, uint32_t& value);
int strLength(const char* text, int max);
// Host-order values from a byte buffer.
int32_t toInt32(const uint8_t* p);
int16_t toInt16(const uint8_t* p);
int8_t toInt8(const uint8_t* p);
// A frame as two-digit hexadecimal text, written to the library's debug log.
void debugSysExOutput(const uint8_t* frame, int length);
void debugSysExInput(const uint8_t* frame, int length);
inline bool isNotifySucces(int result) { return result == 0; }

// F0 M 00 3E count 14 00 70 <payload> checksum F7.
QByteArray makeBulkDump(const QByteArray& payload);
// The frame of a command; empty for commands that send nothing or a bulk command without
// bytes.
QByteArray buildCommandFrame(int command, const CommandData& data);

class ParameterChange_FirmUpdate {
public:
    explicit ParameterChange_FirmUpdate(CommandSink* sink) : m_sink(sink) {}
    bool convertToSysEx(int command, const CommandData& data);
    static bool checkHeader(const uint8_t* frame, int length, bool* isRequest);
    bool convertFromSysEx(const uint8_t* frame, int length);

private:
    CommandSink* m_sink;
};

class BulkDump_FirmUpdate {
public:
    explicit BulkDump_FirmUpdate(CommandSink* sink) : m_sink(sink) {}
    bool convertToSysEx(int command, const CommandData& data);
    bool convertFromSysEx(const uint8_t* frame, int length);

private:
    CommandSink* m_sink;
};

class SysExTranslator_FirmUpdate {
public:
    explicit SysExTranslator_FirmUpdate(CommandSink* sink) : m_param(sink), m_bulk(sink) {}
    bool read(const uint8_t* frame, int length);

private:
    ParameterChange_FirmUpdate m_param;
    BulkDump_FirmUpdate m_bulk;
};

// Cuts a byte stream delivered in pieces into frames, each from an F0 through the next F7. A
// frame without its F7 is held for the next delivery, up to kPartialCap bytes; past that it is
// dropped, with everything up to the next F0.
class MidiFrameCutter {
public:
    static constexpr int kPartialCap = 64 * 1024;
    template <typename Visit>
    void feed(const uint8_t* bytes, int length, Visit&& visit);
    int partialSize() const { return static_cast<int>(m_partial.size()); }

private:
    QByteArray m_partial;
    bool m_inFrame = false;
};

template <typename Visit>
void MidiFrameCutter::feed(const uint8_t* bytes, int length, Visit&& visit)
{
    for (int i = 0; i < length; ++i) {
        const uint8_t b = bytes[i];
        if (b == 0xF0) {
            // A new frame starts; one left without its end is given up.
            m_partial.clear();
            m_inFrame = true;
        }
        if (!m_inFrame) continue;
        if (m_partial.size() >= kPartialCap) {
            m_partial.clear();
            m_inFrame = false;
            continue;
        }
        m_partial.append(static_cast<char>(b));
        if (b == 0xF7) {
            visit(reinterpret_cast<const uint8_t*>(m_partial.constData()), static_cast<int>(m_partial.size()));
            m_partial.clear();
            m_inFrame = false;
        }
    }
}

// An answer as the command's handler reads it. A frame of the wrong length for its command
// is a failure (result 255), never a success; one too short for the fields read is dropped.
struct Answer {
    bool dropped = false;
    int result = 0;
    uint16_t sector = 0;
    uint16_t packet = 0;
    uint32_t value32 = 0;
    uint8_t value8 = 0;
    uint8_t extra = 0;
    QString modelName;
    QList<QPair<QString, QString>> versions;
};
constexpr int kResultFailed = 255;
Answer readAnswer(int command, const uint8_t* frame, int length);

} // namespace FirmUpdate
