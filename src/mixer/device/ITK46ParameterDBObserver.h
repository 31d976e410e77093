#pragma once
#include <cstdint>
#include <vector>

namespace TK46 {

// Told of each whole chunk recalled into the database, with the chunk-file image recalled.
class ITK46ParameterDBObserver {
public:
    virtual ~ITK46ParameterDBObserver() = default;
    virtual void onChunkDataLoaded(char const* chunkName, std::vector<uint8_t> const& data, void* source) = 0;
};

} // namespace TK46
