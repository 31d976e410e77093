#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace TK46Sim {

// The simulated mixer's parameter memory. The simulator talks to it only through this seam,
// so a plain image and one built on the application's mixer model are interchangeable.
class SimImage {
public:
    virtual ~SimImage() = default;

    // Writes one element of one channel, clipped to the item's range; `value` becomes what
    // was stored. False, with nothing stored, for an unknown item or a channel or element
    // beyond the item.
    virtual bool write(uint16_t item, uint16_t channel, uint16_t element, uint32_t& value) = 0;
    // Reads one element (signed items sign-extended); false like write.
    virtual bool read(uint16_t item, uint16_t channel, uint16_t element, uint32_t& value) const = 0;
    // Number of elements of an item (1 for a plain item); 0 for an unknown item.
    virtual uint16_t elementCount(uint16_t item) const = 0;

    // The named chunk as a chunk file; empty when the image has no such chunk.
    virtual std::vector<uint8_t> chunkFile(const std::string& name) const = 0;
    // Writes the values of chunk `name` from a chunk file into the image. Values of items
    // it does not know are skipped. False when the chunk is missing or malformed (values
    // before the fault stay written).
    virtual bool recall(const std::string& name, const std::vector<uint8_t>& file) = 0;
};

} // namespace TK46Sim
