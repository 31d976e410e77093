#pragma once
#include <array>
#include <memory>

#include "mixer/model/SmdTypes.h"
#include "sim/tk46/SimImage.h"

class CsmdApi;

namespace TK46Sim {

// The full parameter image, kept by the application's mixer model: every item, the rules a
// write sets off, and the chunk files of every chunk. The chunk file form has its own tests;
// the frames around it are the simulator's own.
class SimModelImage : public SimImage {
public:
    SimModelImage();
    ~SimModelImage() override;

    bool write(uint16_t item, uint16_t channel, uint16_t element, uint32_t& value) override;
    bool read(uint16_t item, uint16_t channel, uint16_t element, uint32_t& value) const override;
    uint16_t elementCount(uint16_t item) const override;
    std::vector<uint8_t> chunkFile(const std::string& name) const override;
    bool recall(const std::string& name, const std::vector<uint8_t>& file) override;

private:
    // The item's descriptor when channel and element lie inside it; null otherwise.
    const T_SMD_ITEM* locate(uint16_t item, uint16_t channel, uint16_t element) const;

    std::array<uint8_t, SMD_MIXER_SIZE> m_image{};
    std::unique_ptr<CsmdApi> m_model;
};

} // namespace TK46Sim
