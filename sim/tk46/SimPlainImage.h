#pragma once
#include <map>
#include <vector>

#include "sim/tk46/SimImage.h"

namespace TK46Sim {

// One item of the plain image.
struct SimItem {
    uint16_t number;
    uint8_t size;      // bytes per element: 1, 2 or 4
    bool isSigned;
    uint16_t elements; // 1 for a plain item, more for a text
    uint16_t channels;
    int64_t min;
    int64_t max;
    int64_t initial;
};

// Entry of a chunk's item list: a channel group or an item.
struct SimChunkEntry {
    bool group;
    uint16_t first;  // group: first channel; item: item number
    uint16_t count;  // group: channel count
};

// A parameter image of its own: the channel, sound-pad and system items the main road and
// the sound-pad exchange touch, with a "Comm" chunk over them. It stands in until the
// simulator runs on the application's mixer model.
class SimPlainImage : public SimImage {
public:
    SimPlainImage();
    SimPlainImage(std::vector<SimItem> items, std::vector<SimChunkEntry> comm);

    bool write(uint16_t item, uint16_t channel, uint16_t element, uint32_t& value) override;
    bool read(uint16_t item, uint16_t channel, uint16_t element, uint32_t& value) const override;
    uint16_t elementCount(uint16_t item) const override;
    std::vector<uint8_t> chunkFile(const std::string& name) const override;
    bool recall(const std::string& name, const std::vector<uint8_t>& file) override;

    static std::vector<SimItem> defaultItems();
    static std::vector<SimChunkEntry> defaultComm();

private:
    struct Slot {
        SimItem item;
        std::vector<int64_t> values; // channels x elements
    };
    const Slot* find(uint16_t item, uint16_t channel, uint16_t element) const;
    int64_t clip(const SimItem& item, uint32_t raw) const;

    std::map<uint16_t, Slot> m_items;
    std::vector<SimChunkEntry> m_comm;
};

} // namespace TK46Sim
