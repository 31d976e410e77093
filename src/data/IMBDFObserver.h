#pragma once
// Progress of reading (kind 0) and writing (kind 1) a block data file.
#include <cstdint>

namespace FILECACHE {

class IMBDFObserver {
public:
    virtual ~IMBDFObserver() = default;
    virtual void onProgress(int kind, uint32_t position, uint32_t total, const char* path, const char* message,
                            bool finished) = 0;
    virtual void onError(int kind, const char* path, uint32_t result) = 0;
};

// Stands in when the caller passes no observer.
class DummyMBDFObserver final : public IMBDFObserver {
public:
    void onProgress(int, uint32_t, uint32_t, const char*, const char*, bool) override {}
    void onError(int, const char*, uint32_t) override {}
};

}  // namespace FILECACHE
