#pragma once
// The simulated mixer's own frame builder and parser. Written apart from the application's
// translator on purpose: a misreading of the frame layout on one side must not be mirrored
// on the other, or the tests that run the two against each other would prove nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TK46Sim {

using Bytes = std::vector<uint8_t>;

// A frame from the host, parsed.
struct SimHostFrame {
    enum class Kind {
        Invalid,           // not a frame the mixer understands (see `error`)
        DumpRequest,       // whole parameter set
        ParamChange,       // item/channel/element/value
        KeepAlive,
        MeterControl,      // on/rate
        VersionRequest,
        ModelNameRequest,
        ChunkWrite,        // chunkId + data
        SampleRequest,     // pad
        SampleData,        // pad, piece, total, data
        UpdateRequest,     // firmware update traffic: function + raw frame
    };
    Kind kind = Kind::Invalid;
    std::string error;

    uint16_t item = 0;
    uint16_t channel = 0;
    uint16_t element = 0;
    uint32_t value = 0;
    bool shortForm = false;

    bool meterOn = false;
    uint8_t meterRate = 0;

    uint32_t chunkId = 0;
    uint8_t pad = 0;
    uint8_t piece = 0;
    uint32_t totalSize = 0;
    Bytes data;

    uint8_t function = 0; // update traffic: function byte after 00 70
    Bytes raw;            // update traffic: the whole frame, for the update engine
};

class SimSysEx {
public:
    // ---- mixer to host ----
    static Bytes paramChange(uint16_t item, uint16_t channel, uint16_t element, uint32_t value, bool shortForm);
    static Bytes meterIndication(const std::vector<std::pair<int16_t, int16_t>>& meters);
    static Bytes versionResponse(const std::vector<std::pair<std::string, std::string>>& versions);
    static Bytes modelNameResponse(const std::string& name);
    // Bulk dump of the parameter set; empty when the data does not fit a 14-bit count.
    static Bytes parameterDump(const Bytes& chunkFile);
    static Bytes emptyStatus(); // 00 71, which the host accepts and ignores
    static Bytes sampleData(uint8_t pad, uint8_t piece, uint32_t totalSize, const Bytes& data);

    // ---- host to mixer ----
    static SimHostFrame parse(const uint8_t* frame, size_t length);

    // ---- data forms ----
    static Bytes pack(const uint8_t* data, size_t size);
    // Empty result and false when `packed` is not whole groups.
    static bool unpack(const uint8_t* packed, size_t length, Bytes& out);
    static uint8_t checksum(const uint8_t* bytes, size_t length);
    // `count` 7-bit groups, most significant first (g8 = 2, g16 = 3, g32 = 5).
    static void appendGroups(Bytes& out, uint32_t value, int count);
    static bool readGroups(const uint8_t* in, int count, uint32_t& value);
};

} // namespace TK46Sim
